// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "segmentor/version.h"

#include <QApplication>
#include <QString>

#include <functional>

namespace segmentor::ui {

inline const QString kAppTitle = QString::fromUtf8(kProgramTitle);

// The application: its event dispatch catches every error raised while an event is handled and shows it in the
// error box; the program then goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // The last resort for errors raised while an event is handled outside the program's own handlers.
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one handler of the program through the one adapter (ui::runHandler): an error it raises is shown in the
    // error box and the program goes on.
    static void runHandler(const std::function<void()>& handler);

    // Shows the message in the services' error box, with the full stop rule applied.
    static void showError(const QString& message);
};

// Connects a signal to a handler of the program (a member function without arguments). An error the handler raises
// goes to the error box right where Qt calls it: Qt's own event-handling frames are not exception safe, so no error
// may unwind through them (it would leak and could leave a widget half-updated).
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)()) {
    return QObject::connect(
        sender, signal, receiver, [receiver, handler] { TApplication::runHandler([&] { (receiver->*handler)(); }); });
}

// The native window of the widget's top-level window, or 0 while it has none. It never makes one: a section window
// given a native window of its own would no longer be drawn as a part of the MDI area.
WId nativeTopLevel(const QWidget* widget);

// The user's decimal separator: the locale's when it is "." or ",", otherwise ".".
char decimalSeparator();

} // namespace segmentor::ui
