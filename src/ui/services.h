// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cad/automation.h"
#include "cad/sketch.h"
#include "ui/servicesoverride.h"

#include <QString>
#include <QUrl>

#include <functional>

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
