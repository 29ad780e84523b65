#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace segmentor::cad {

// A failure of an automation call; what() is the text the error box shows (before its full stop rule).
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object of an automation server, reached by late-bound calls: every member is looked up by its name (case
// does not matter) at each call. The object is released when this handle is destroyed. Every call blocks until
// the server has answered or a bounded time has passed; every failure throws AutomationError.
class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // Reads a member with no arguments (a property or a method) whose value is an object.
    virtual std::unique_ptr<AutomationObject> getObject(std::string_view member) = 0;
    // Writes a property with one Boolean value.
    virtual void setBool(std::string_view member, bool value) = 0;
    // Calls a method with one string argument and asks for no result.
    virtual void callWithString(std::string_view member, std::string_view argument) = 0;
};

// The way to automation servers, named by their program identifier (for example "AutoCAD.Application").
class Automation {
public:
    virtual ~Automation() = default;
    // The application object of the instance that is running; fails when none is.
    virtual std::unique_ptr<AutomationObject> attach(std::string_view progId) = 0;
    // Starts a new instance and gives its application object once the server has made it.
    virtual std::unique_ptr<AutomationObject> launch(std::string_view progId) = 0;
};

// The message for a member name that the server does not know.
std::string memberNotSupported(std::string_view member);

// The automation of this platform: the D-Bus session bus on Linux, COM on Windows.
std::unique_ptr<Automation> makeSystemAutomation();

} // namespace segmentor::cad
