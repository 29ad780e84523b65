// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "automation.h"

#include <memory>

namespace segmentor::cad {

namespace com {
class Apartment;
}

// Automation over COM (OLE automation). A program identifier names a registered class: attach takes the instance
// that the running object table holds for it, launch creates one (a local or an in-process server); members are
// reached late-bound through IDispatch, their names resolved at every call.
//
// A call to a server that hangs would block its thread for good, and nothing cancels it, so every COM call runs on a
// thread of its own in the process's multithreaded apartment, which this keeps alive; the calling thread waits for it
// at most the limit, answering meanwhile the messages that other threads send to its windows. A call that overruns
// is left to its thread, which releases whatever it still gets. Interface pointers thus live in the multithreaded
// apartment, and any thread may use this, whatever it has made of COM itself. Texts are UTF-8 both ways.
class ComAutomation final : public Automation {
public:
    // The longest that one call to a server may take. A CAD program answers within a second or two, a busy one (a
    // regeneration of a large drawing, a new drawing from a template on a network drive) within some seconds more;
    // half a minute leaves room for that and still tells the user of a hung program while they wait.
    static constexpr int kCallTimeoutMs = 30000;
    // The longest that a launch may take, until the server has made its application object. A CAD program starting
    // cold on an ordinary machine (its libraries, its licence check, its first drawing) takes tens of seconds, a
    // slow one a minute; two minutes cover that.
    static constexpr int kLaunchTimeoutMs = 120000;

    explicit ComAutomation(int callTimeoutMs = kCallTimeoutMs, int launchTimeoutMs = kLaunchTimeoutMs);

    std::unique_ptr<AutomationObject> attach(std::string_view progId) override;
    std::unique_ptr<AutomationObject> launch(std::string_view progId) override;

private:
    std::shared_ptr<com::Apartment> apartment_;
    int callTimeoutMs_;
    int launchTimeoutMs_;
};

} // namespace segmentor::cad
