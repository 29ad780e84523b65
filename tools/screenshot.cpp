// Starts the program's windows as the program does, opens a section window, calculates it and writes pictures of
// the main window: maximized (main.png), then with two restored, cascaded section windows (cascade.png).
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

void save(QWidget* window, const QString& path) {
    if (!window->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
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

    QTimer::singleShot(300, main, [main] {
        main->FileNew1->trigger();
        main->activeSectionWindow()->Button1->click();
    });
    QTimer::singleShot(900, main, [main, out] {
        save(main, out.filePath(QStringLiteral("main.png")));
        main->FileNew1->trigger();
        main->activeSectionWindow()->Button1->click();
        main->WindowCascade1->trigger();
    });
    QTimer::singleShot(1500, main, [main, out] {
        save(main, out.filePath(QStringLiteral("cascade.png")));
        QApplication::quit();
    });
    return app.exec();
}
