// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cad/automation.h"
#include "cad/sketch.h"
#include "calc/parse.h"
#include "ui/servicesoverride.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace segmentor::ui {

// Shows a modal message: the error box or the usage hint.
using MessagePresenter = std::function<void(const QString& text)>;

// Asks a modal question with the buttons OK and Cancel and an exclamation icon, owned by `owner` (on Windows by its
// top-level window, through the system's message box); gives true for OK. A "\r\n" in the text is a line break.
using QuestionPresenter = std::function<bool(QWidget* owner, const QString& caption, const QString& text)>;

// Opens an address with the desktop's handler (the web browser, the mail program) on behalf of `owner`; false when
// it could not.
using UrlOpener = std::function<bool(const QWidget* owner, const QUrl& address)>;

struct TemplateChoices;

// Asks for the options of a template command in the options box, which shows the six texts that will be drawn and
// starts from `choices`; gives false when the user cancels, and the choices made otherwise.
using TemplateOptionsAsker = std::function<bool(QWidget* parent, const ElbowTexts& texts, TemplateChoices& choices)>;

// Shows the pages that `paint` paints on `printer` in a print preview titled `title`. Its Print button lets the user
// choose the printer and its paper (Services::askPrinter) and prints the pages, painted anew, there. True when
// printed.
using PrintPreviewer = std::function<bool(QWidget* parent, QPrinter& printer, const QString& title,
                                          const std::function<void(QPrinter& printer)>& paint)>;

// Lets the user choose the printer and its paper; false when the user cancels.
using PrinterAsker = std::function<bool(QWidget* parent, QPrinter& printer)>;

// Asks for the two lengths measured on the calibration page, as the user typed them; false when the user cancels.
using MeasurementAsker = std::function<bool(QWidget* parent, QString& across, QString& down)>;

// A file type that a save dialog offers: its caption in the list ("DXF (*.dxf)") and its extension ("dxf").
struct FileType {
    QString caption;
    QString extension;
};

// What a save dialog asks: its caption, the folder and the name it proposes, and the file types, the first chosen.
struct SaveRequest {
    QString caption;
    QString folder;
    QString name;
    std::vector<FileType> fileTypes;
};

// The file that the user chose to write (empty when cancelled) and the caption of the file type chosen with it.
struct SavedFile {
    QString path;
    QString fileType;
};
using SaveAsker = std::function<SavedFile(QWidget* parent, const SaveRequest& request)>;

// The delay between a sketch request and its drawing step.
inline constexpr int kSketchDelayMs = 2500;

// Everything the windows ask of the world outside them: the boxes they show, the desktop and the CAD program. Tests
// put their own answers in through a ServicesOverride.
struct Services {
    // The error box: the program's title, the text as given, an error icon, one OK button.
    MessagePresenter showError;
    QuestionPresenter askOkCancel;
    // The box of the usage hint: the program's title, the text with its carriage returns as line breaks, one OK button.
    MessagePresenter showHint;
    UrlOpener openUrl;
    // The automation through which the section windows reach the CAD program.
    std::function<cad::Automation&()> automation;
    // Read by each section window as it is made.
    int sketchDelayMs = kSketchDelayMs;
    // How long the sketch request and the drawing step may wait for the CAD program in all.
    int sketchRequestBudgetMs = cad::kRequestBudgetMs;
    int sketchDrawingBudgetMs = cad::kDrawingBudgetMs;
    // The template commands' dialogs: the options box, the print preview, the system's print dialog, the save
    // dialog of an export and the box of a printer's calibration.
    TemplateOptionsAsker askTemplateOptions;
    PrintPreviewer showPrintPreview;
    PrinterAsker askPrinter;
    SaveAsker askSaveFile;
    MeasurementAsker askMeasuredLengths;
    // The path of the settings file, asked at each use (templatesettings.h).
    std::function<QString()> settingsFile;
};

// The services of the system and the desktop themselves. The system's automation is made at its first use and
// released with the application.
Services systemServices();

// Replaces the services for its own lifetime (see ServicesOverrideOf).
using ServicesOverride = ServicesOverrideOf<Services, systemServices>;

// The services the windows use now: the system's unless an override is alive.
inline const Services& services() {
    return ServicesOverride::inUse();
}

} // namespace segmentor::ui
