// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "automation.h"
#include "cadbus.h"

#include <QDBusConnection>
#include <QStringList>

#include <span>

namespace segmentor::cad {

// Automation over the D-Bus session bus. A program identifier names a well-known bus name (`servers`); an instance
// runs while that name has an owner. An object is a path at the unique name of the owner that was attached or
// launched, so a server started later in its place is never taken for it. Members are found by introspecting the
// object at every call, among the properties and methods of its own interfaces, whatever their case.
//
// It has a connection to the session bus of its own, which it makes again at the next attach or launch once the bus
// has gone (a session bus restarted at the same address). Before it asks the bus to start a server, it gives the bus
// the display variables of this program (kDisplayVariables), for the bus gives the programs it starts its own
// environment, and a bus started before the desktop (or by dbus-run-session in a terminal) has none: the server would
// find no display.
//
// Qt keeps its bus connections with the application: a QCoreApplication must exist when this is made (the
// constructor throws std::logic_error otherwise) and outlive it and every object it gives. The calls block the
// calling thread without running its event loop.
class DBusAutomation final : public Automation {
public:
    explicit DBusAutomation(int callTimeoutMs = bus::kCallTimeoutMs, int launchTimeoutMs = bus::kLaunchTimeoutMs,
                            std::span<const bus::Server> servers = bus::kServers);
    DBusAutomation(const DBusAutomation&) = delete;
    DBusAutomation& operator=(const DBusAutomation&) = delete;
    ~DBusAutomation() override;

    // What a desktop session gives its bus for the programs it starts to find the display: the X and Wayland
    // displays and the X authority, the session's kind and desktop, and Qt's choice of window system.
    static const QStringList kDisplayVariables;

    std::unique_ptr<AutomationObject> attach(std::string_view progId) override;
    std::unique_ptr<AutomationObject> launch(std::string_view progId) override;

private:
    std::string_view busName(std::string_view progId) const;
    // The connection, made again when it is no longer connected.
    QDBusConnection connection();
    // A call to the bus itself; one that finds the connection gone is made once more on a new one.
    QDBusMessage callBus(const QString& method, const QVariantList& arguments, int timeoutMs);
    void giveDisplayToBus(int timeoutMs);

    QString connectionName_;

    int callTimeoutMs_;
    int launchTimeoutMs_;
    std::span<const bus::Server> servers_;
};

} // namespace segmentor::cad
