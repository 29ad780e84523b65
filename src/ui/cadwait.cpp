// SPDX-License-Identifier: GPL-3.0-or-later
#include "cadwait.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>

#ifdef Q_OS_WIN
#include <windows.h>
#elif QT_CONFIG(xcb)
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace segmentor::ui {

namespace {

// The events that the user's keys, buttons, wheel and touches give.
constexpr QEvent::Type kInputEvents[] = {QEvent::KeyPress,
                                         QEvent::KeyRelease,
                                         QEvent::ShortcutOverride,
                                         QEvent::MouseButtonPress,
                                         QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonDblClick,
                                         QEvent::Wheel,
                                         QEvent::ContextMenu,
                                         QEvent::TouchBegin,
                                         QEvent::TouchUpdate,
                                         QEvent::TouchEnd,
                                         QEvent::TabletPress,
                                         QEvent::TabletRelease};

#ifdef Q_OS_WIN
// The thread's queue holds the input messages (under Wine also the X events, which a look into the queue turns into
// input messages first).
void dropSystemInput() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    }
}
#elif QT_CONFIG(xcb)
// Qt reads the X server's events on a thread of its own and hands them on only when the event loop runs: those that
// came while the loop stood still wait in its queue. This sends a mark to itself through the server, which delivers
// every event in the order it made them, and drops the key, button and touch events that come before the mark. A drop
// whose mark has not come back when the application ends goes with it.
class X11InputDrop final : public QObject, public QAbstractNativeEventFilter {
public:
    static void start(xcb_connection_t* connection) {
        static const Names names = namesOf(connection);
        auto* drop = new X11InputDrop(names, ++lastSerial_);
        QCoreApplication::instance()->installNativeEventFilter(drop);
        xcb_client_message_event_t mark{};
        mark.response_type = XCB_CLIENT_MESSAGE;
        mark.format = 32;
        mark.window = names.window;
        mark.type = names.mark;
        mark.data.data32[0] = drop->serial_;
        xcb_send_event(connection, 0, names.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mark));
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            return true;
        case XCB_GE_GENERIC:
            return isInput(*reinterpret_cast<const xcb_ge_generic_event_t*>(event));
        case XCB_CLIENT_MESSAGE:
            return isOwnMark(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        default:
            return false;
        }
    }

private:
    // The mark's window (one of this process's own, unmapped, that lives as long as it), the mark's atom and the
    // major code of the X input extension, which carries the pointer's buttons and the touches.
    struct Names {
        xcb_window_t window = 0;
        xcb_atom_t mark = 0;
        std::uint8_t inputExtension = 0;
    };

    static Names namesOf(xcb_connection_t* connection) {
        Names names;
        names.window = xcb_generate_id(connection);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, names.window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        constexpr char kMark[] = "_SEGMENTOR_INPUT_MARK";
        if (auto* atom =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kMark), kMark), nullptr)) {
            names.mark = atom->atom;
            std::free(atom);
        }
        constexpr char kInput[] = "XInputExtension";
        if (auto* input = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, std::strlen(kInput), kInput), nullptr)) {
            names.inputExtension = input->present ? input->major_opcode : 0;
            std::free(input);
        }
        return names;
    }

    X11InputDrop(const Names& names, std::uint32_t serial)
        : QObject(QCoreApplication::instance()), names_(names), serial_(serial) {}

    // The input extension's key, button and touch events (XI_KeyPress to XI_ButtonRelease, XI_TouchBegin to
    // XI_TouchEnd).
    bool isInput(const xcb_ge_generic_event_t& event) const {
        const bool input = names_.inputExtension != 0 && event.extension == names_.inputExtension;
        return input &&
               ((event.event_type >= 2 && event.event_type <= 5) || (event.event_type >= 18 && event.event_type <= 20));
    }

    bool isOwnMark(const xcb_client_message_event_t& event) {
        if (event.window != names_.window || event.type != names_.mark)
            return false;
        if (event.data.data32[0] == serial_) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
            delete this;
        }
        return true;
    }

    inline static std::uint32_t lastSerial_ = 0;
    const Names& names_;
    std::uint32_t serial_;
};
#endif

void dropQueuedInput() {
#ifdef Q_OS_WIN
    dropSystemInput();
#elif QT_CONFIG(xcb)
    // Other platforms than X's (the offscreen one, say) may give the interface, but no connection.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        X11InputDrop::start(x11->connection());
#endif
    for (const QEvent::Type type : kInputEvents)
        QCoreApplication::removePostedEvents(nullptr, type);
}

} // namespace

void showCadStatus(QLabel* status, const QString& text) {
    status->setVisible(!text.isEmpty());
    status->setText(text.isEmpty() ? QStringLiteral("---") : text);
    status->adjustSize();
    if (!text.isEmpty())
        status->repaint();
}

CadWait::CadWait(QLabel* status, const QString& text) : status_(status) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showCadStatus(status_, text);
}

CadWait::~CadWait() {
    dropQueuedInput();
    showCadStatus(status_, {});
    QApplication::restoreOverrideCursor();
}

} // namespace segmentor::ui
