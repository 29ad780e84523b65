// SPDX-License-Identifier: GPL-3.0-or-later
// The references for the start-up time: bare Qt Widgets programs that show one main window maximized.
//   minimal-startup         an empty main window, which never starts the font system;
//   minimal-startup --bars  with a menu bar, a tool bar of one button and a status bar with a text: the least that a
//                           main window which shows text pays, its fonts found and loaded.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

namespace {

void addBars(QMainWindow& window) {
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    auto* button = new QToolButton;
    button->setText(QStringLiteral("New"));
    window.addToolBar(QStringLiteral("Tools"))->addWidget(button);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--bars") == 0)
        addBars(window);
    window.showMaximized();
    return app.exec();
}
