// SPDX-License-Identifier: GPL-3.0-or-later
// The template commands of the desktop program against the template program writing the same pages, in one run, the
// two taking turns so that both see the same machine load:
//   preview   the print command on the default elbow's template, from the action to the shown print preview (the
//             options box accepted at once, the preview closed once its pages are painted), against
//             segmentor-template writing the template's pages as a PDF;
//   pdf       the PDF export of the default elbow's "both" drawing, from the action to the written file, against
//             segmentor-template writing the same file.
// Each is timed as a whole: the command in the running program, the template program as a process. Prints the medians
// and the ratios (goal: at most 1.5).
// Usage: segmentor-templates-bench [RUNS] (default 20).
#include "program_windows.h"

#include "ui/services.h"
#include "ui/templatesettings.h"

#include "calc/parse.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace segmentor;
using namespace segmentor::ui;

double medianOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double millisecondsOf(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The template program writing the default elbow's drawing as a PDF; false when it failed.
bool runTemplateProgram(const QString& layout, const QString& pdf) {
    QStringList arguments{QStringLiteral("--separator=."), QStringLiteral("--layout=") + layout,
                          QStringLiteral("--pdf"), pdf, QStringLiteral("--")};
    for (const std::string& text : kDefaultElbowTexts)
        arguments << QString::fromStdString(text);
    return QProcess::execute(QStringLiteral(SEGMENTOR_TEMPLATE_PROGRAM), arguments) == 0;
}

struct Pair {
    const char* name;
    std::function<void()> command;
    std::function<bool()> program;
};

} // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    TApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    const QTemporaryDir folder;
    bench::ProgramWindows windows;
    ServicesOverride fakes;
    output::Layout layout = output::Layout::Template;
    fakes->settingsFile = [&folder] { return folder.filePath(QStringLiteral("segmentor.ini")); };
    fakes->askTemplateOptions = [&layout](QWidget*, const ElbowTexts&, TemplateChoices& choices) {
        choices.layout = layout;
        return true;
    };
    // The system's preview, closed as soon as it is shown with its pages painted.
    int previewsShown = 0;
    fakes->showPrintPreview = [&previewsShown](QWidget* parent, QPrinter& printer, const QString& title,
                                               const std::function<void(QPrinter&)>& paint) {
        QTimer::singleShot(0, [&previewsShown] {
            bench::settle();
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return;
            ++previewsShown;
            preview->reject();
        });
        return systemServices().showPrintPreview(parent, printer, title, paint);
    };
    const QString exported = folder.filePath(QStringLiteral("export.pdf"));
    fakes->askSaveFile = [&exported](QWidget*, const SaveRequest&) { return SavedFile{exported, {}}; };
    windows.main()->FileNew1->trigger();
    bench::settle();
    windows.main()->updateActions();

    const QString written = folder.filePath(QStringLiteral("program.pdf"));
    const Pair pairs[] = {
        {"preview",
         [&] {
             layout = output::Layout::Template;
             windows.main()->FilePrintTemplate1->trigger();
         },
         [&] { return runTemplateProgram(QStringLiteral("template"), written); }},
        {"pdf",
         [&] {
             layout = output::Layout::Both;
             windows.main()->FileExportPdf1->trigger();
         },
         [&] { return runTemplateProgram(QStringLiteral("both"), written); }},
    };
    std::printf("%-8s %14s %14s %8s   (medians of %d runs)\n", "", "desktop, ms", "template, ms", "ratio", runs);
    for (const Pair& pair : pairs) {
        std::vector<double> command;
        std::vector<double> program;
        bool failed = false;
        // One turn of each first, untimed: the fonts and the preview's code are loaded then.
        pair.command();
        failed |= !pair.program();
        for (int run = 0; run < runs; ++run) {
            command.push_back(millisecondsOf(pair.command));
            program.push_back(millisecondsOf([&] { failed |= !pair.program(); }));
        }
        windows.exitOnErrors();
        if (failed) {
            std::fprintf(stderr, "segmentor-template failed\n");
            return 1;
        }
        const double ours = medianOf(command);
        const double theirs = medianOf(program);
        std::printf("%-8s %14.1f %14.1f %8.2f\n", pair.name, ours, theirs, ours / theirs);
    }
    if (previewsShown != runs + 1) {
        std::fprintf(stderr, "%d of %d previews shown\n", previewsShown, runs + 1);
        return 1;
    }
    return 0;
}
