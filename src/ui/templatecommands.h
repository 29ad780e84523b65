// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace segmentor::ui {

class TMDIChild;

// The template commands of the main window on a section window. Each recalculates the window from its six boxes
// first, as its sketch button does, then asks for the options (Services::askTemplateOptions) and keeps them in the
// settings file; it gives the status bar's text of what it did, or an empty text when the user cancelled. The
// window's own error ends it before anything is asked; a file that cannot be written and a drawing that cannot be
// tiled end it with an error worded for the error box.

// Prints the drawings at 1:1 from a print preview of the pages (Services::showPrintPreview).
QString printTemplate(TMDIChild& section);

// Writes the drawings as a PDF file through the print table's row, to the file the user chooses.
QString exportTemplatePdf(TMDIChild& section);

// Writes the drawing in one of the output library's formats, the one of the file type chosen or of the extension
// typed, to the file the user chooses.
QString exportTemplateDrawing(TMDIChild& section);

} // namespace segmentor::ui
