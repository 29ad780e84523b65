// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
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

// No answer came within `timeoutMs`: the CAD program may well still run, only it does not answer. The section window
// tells this apart from every other failure, after which it offers to launch the program.
class AutomationTimeout : public AutomationError {
public:
    explicit AutomationTimeout(int timeoutMs);
};

// An object of an automation server, reached by late-bound calls: every member is looked up by its name (case
// does not matter) at each call. The object is released when this handle is destroyed. Every call blocks until
// the server has answered or a bounded time has passed (the call's own limit, or less when the automation's deadline
// leaves less); every failure throws AutomationError, a call that gets no answer in time AutomationTimeout.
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

// The time that a run of calls may take together: from its start until a deadline. Each call of the run waits at most
// its own limit, cut to the time that is left.
class CallDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // How long one call may wait, and the bound that its timeout message names.
    struct Wait {
        int ms;
        int boundMs;
    };

    // No deadline: every call has its own limit only.
    CallDeadline() = default;
    // A deadline `budgetMs` from now.
    explicit CallDeadline(int budgetMs);

    // The wait for a call whose own limit is `callLimitMs`: that limit, or the time left when less is left, which the
    // message then names as the budget of the whole run. Throws AutomationTimeout once nothing is left.
    Wait wait(int callLimitMs) const;

private:
    bool set_ = false;
    Clock::time_point end_;
    int budgetMs_ = 0;
};

// The way to automation servers, named by their program identifier (for example "AutoCAD.Application").
class Automation {
public:
    virtual ~Automation() = default;

    // Bounds the calls made from now on, through this automation and every object that it gave or gives, by one
    // deadline, until another one (or none) is set. A call under way when it is set keeps the bound it had.
    void setDeadline(const CallDeadline& deadline) { *deadline_ = deadline; }

    // The application object of the instance that is running; fails when none is.
    virtual std::unique_ptr<AutomationObject> attach(std::string_view progId) = 0;
    // Starts a new instance and gives its application object once the server has made it.
    virtual std::unique_ptr<AutomationObject> launch(std::string_view progId) = 0;

protected:
    // The deadline in force, shared with the objects, which may outlive this.
    const std::shared_ptr<const CallDeadline>& deadline() const { return deadlineView_; }

private:
    std::shared_ptr<CallDeadline> deadline_ = std::make_shared<CallDeadline>();
    std::shared_ptr<const CallDeadline> deadlineView_ = deadline_;
};

// Sets a deadline on an automation for as long as it lives, and none again after it.
class DeadlineScope {
public:
    DeadlineScope(Automation& automation, int budgetMs) : automation_(automation) {
        automation_.setDeadline(CallDeadline(budgetMs));
    }
    DeadlineScope(const DeadlineScope&) = delete;
    DeadlineScope& operator=(const DeadlineScope&) = delete;
    ~DeadlineScope() { automation_.setDeadline(CallDeadline()); }

private:
    Automation& automation_;
};

// The message for a member name that the server does not know.
std::string memberNotSupported(std::string_view member);

} // namespace segmentor::cad
