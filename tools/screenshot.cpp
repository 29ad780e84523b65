// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program's windows as the program does, opens a section window, calculates it and writes pictures of
// the main window: maximized (main.png), then with two restored, cascaded section windows (cascade.png).
// Exits with status 1 when a picture cannot be made or written.
// Usage: segmentor-screenshot OUTDIR

#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/application.h"
#include "ui/program.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace segmentor::ui;

namespace {

// Writes a picture of the window; says so on standard error when it cannot.
bool save(QWidget* window, const QString& path) {
    if (window->grab().save(path))
        return true;
    std::fprintf(stderr, "segmentor-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

// Opens a new section window and calculates it, as the user does with New and the calculation button.
bool openCalculatedSection(TMainForm* main) {
    main->FileNew1->trigger();
    TMDIChild* section = main->activeSectionWindow();
    if (!section) {
        std::fprintf(stderr, "segmentor-screenshot: New opened no section window\n");
        return false;
    }
    section->Button1->click();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: segmentor-screenshot OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    Program program;
    program.show();
    TMainForm* main = program.mainForm();
    // A virtual display has no window manager to maximize the window: give it the screen as one would.
    main->setGeometry(main->screen()->availableGeometry());

    // A step that fails ends the program at once with status 1, so that no caller looks for a missing picture.
    QTimer::singleShot(300, main, [main] {
        if (!openCalculatedSection(main))
            QApplication::exit(1);
    });
    QTimer::singleShot(
        900, main,
        [main, out] {
            if (!save(main, out.filePath(QStringLiteral("main.png"))) || !openCalculatedSection(main)) {
                QApplication::exit(1);
                return;
            }
            main->WindowCascade1->trigger();
        });
    QTimer::singleShot(1500, main, [main, out] {
        QApplication::exit(save(main, out.filePath(QStringLiteral("cascade.png"))) ? 0 : 1);
    });
    return app.exec();
}
