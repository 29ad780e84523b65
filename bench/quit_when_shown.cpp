// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into both start-up programs: ends the event loop as soon as the first window has been exposed and painted,
// so that a run measures start-up to the first shown window. Both programs show exactly one window, the main one.
// With SEGMENTOR_STARTUP_EXIT=immediate the process ends right there instead, skipping the teardown of the windows
// and of Qt, which a normal end counts too.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace {

class QuitWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The window paints while it handles this event; the loop ends right after.
            QTimer::singleShot(0, [] {
                if (qgetenv("SEGMENTOR_STARTUP_EXIT") == "immediate")
                    std::_Exit(0);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

void watchFirstExpose() {
    QCoreApplication* app = QCoreApplication::instance();
    auto* filter = new QuitWhenShown;
    filter->setParent(app);
    app->installEventFilter(filter);
}

} // namespace

// Runs inside the application's constructor, so the program's own main stays as it is.
Q_COREAPP_STARTUP_FUNCTION(watchFirstExpose)
