// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the desktop program, made and shown as at its start-up, for the window benchmarks.
#pragma once

#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/application.h"
#include "ui/program.h"
#include "ui/services.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace segmentor::ui::bench {

// Benchmarks draw into memory: the offscreen platform unless the caller chose another.
inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Lets the windows lay themselves out, show and paint: posted events, then whatever they posted in turn.
inline void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class ProgramWindows {
public:
    ProgramWindows() {
        // An error box would wait for a click that never comes: collect the texts instead.
        services_->showError = [this](const QString& text) { errors << text; };
        program_.show();
        settle();
    }

    TMainForm* main() const { return program_.mainForm(); }

    // Ends the run when a window reported an error: figures measured around an error box mean nothing.
    void exitOnErrors() const {
        if (errors.isEmpty())
            return;
        for (const QString& text : errors)
            std::fprintf(stderr, "error box: %s\n", qPrintable(text));
        std::exit(1);
    }

    QStringList errors;

private:
    ServicesOverride services_; // made before the windows, so that it outlives them
    Program program_;
};

} // namespace segmentor::ui::bench
