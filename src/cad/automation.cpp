// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation.h"

#include "failure_text.h"

#include <algorithm>

namespace segmentor::cad {

std::string memberNotSupported(std::string_view member) {
    return "Method '" + std::string(member) + "' not supported by automation object";
}

AutomationTimeout::AutomationTimeout(int timeoutMs) : AutomationError(timeoutText(timeoutMs)) {}

CallDeadline::CallDeadline(int budgetMs)
    : set_(true), end_(Clock::now() + std::chrono::milliseconds(budgetMs)), budgetMs_(budgetMs) {}

CallDeadline::Wait CallDeadline::wait(int callLimitMs) const {
    if (!set_)
        return {callLimitMs, callLimitMs};
    // Rounded up, so that 0.4 ms left still counts as 1 and the run times out only once the
    // deadline is reached.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
    if (left <= 0)
        throw AutomationTimeout(budgetMs_);
    // With a budget of 5000 and a call limit of 3000, 1200 left gives {1200, 5000} and 4000 left
    // gives {3000, 3000}.
    return left < callLimitMs ? Wait{int(left), budgetMs_} : Wait{callLimitMs, callLimitMs};
}

} // namespace segmentor::cad
