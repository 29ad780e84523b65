// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/document.h"

#include "calc/parse.h"
#include "calc/surface.h"
#include "output/layouts.h"
#include "segmentor/version.h"

#include <QString>

#include <string>

namespace segmentor::print {

// What an elbow's drawings are made from: the six box texts with their decimal separator, the surface they are
// developed on, which drawings, whether a page of the assembled elbow comes first, and what the title block writes
// beside the inputs.
struct ElbowRequest {
    ElbowTexts texts;
    char separator = ',';
    DevelopedSurface surface = DevelopedSurface::Outside;
    output::Layout layout = output::Layout::Template;
    bool withAssembly = false;
    std::string date;
    std::string program = kProgramTitle;
};

// The drawings of one elbow as every output of them is made: the document and the title of its file.
struct ElbowDrawing {
    Document document;
    QString title; // the program's name and the diameter's report line
};

// Runs the calculation on the texts (its errors as CalcError, with the calculation's own message), develops the
// elbow on the surface, and lays out the drawings with the report's lines, which stay those of the diameter as typed;
// with withAssembly, the document's assembly is the elbow's output::assemblyView (whose CalcError it throws too).
ElbowDrawing elbowDrawing(const ElbowRequest& request);

} // namespace segmentor::print
