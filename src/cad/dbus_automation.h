#pragma once

#include "automation.h"
#include "cadbus.h"

#include <span>

namespace segmentor::cad {

// The longest that one call to the bus or to a server may take.
inline constexpr int kCallTimeoutMs = 3000;
// The longest that a launch may take in all, from asking the bus to start the server until its application object
// answers.
inline constexpr int kLaunchTimeoutMs = 5000;

// Automation over the D-Bus session bus. A program identifier names a well-known bus name (`servers`); an instance
// runs while that name has an owner. An object is a path at the unique name of the owner that was attached or
// launched, so a server started later in its place is never taken for it. Members are found by introspecting the
// object at every call, among the properties and methods of its own interfaces, whatever their case.
//
// Qt keeps its bus connections with the application: a QCoreApplication must exist when this is made (the
// constructor throws std::logic_error otherwise) and outlive it and every object it gives. The calls block the
// calling thread without running its event loop.
class DBusAutomation final : public Automation {
public:
    explicit DBusAutomation(int callTimeoutMs = kCallTimeoutMs, int launchTimeoutMs = kLaunchTimeoutMs,
                            std::span<const bus::Server> servers = bus::kServers);

    std::unique_ptr<AutomationObject> attach(std::string_view progId) override;
    std::unique_ptr<AutomationObject> launch(std::string_view progId) override;

private:
    std::string_view busName(std::string_view progId) const;

    int callTimeoutMs_;
    int launchTimeoutMs_;
    std::span<const bus::Server> servers_;
};

} // namespace segmentor::cad
