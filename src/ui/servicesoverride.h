// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace segmentor::ui {

// The one form of a window library's seam to the world outside it: a struct of services (`Set`), the system's own
// made by `system` at their first use, which a test replaces by an override for the override's lifetime. An override
// starts as a copy of the services in use, and its changes are the services in use while it is the latest override
// alive; once it goes, the latest one left (or the system's) is.
template <typename Set, Set (*system)()> class ServicesOverrideOf {
public:
    ServicesOverrideOf() : services_(inUse()) { alive().push_back(&services_); }
    ~ServicesOverrideOf() { std::erase(alive(), &services_); }
    ServicesOverrideOf(const ServicesOverrideOf&) = delete;
    ServicesOverrideOf& operator=(const ServicesOverrideOf&) = delete;

    Set& operator*() { return services_; }
    Set* operator->() { return &services_; }

    // The services in use: the latest override's, or the system's.
    static const Set& inUse() {
        static const Set systemSet = system();
        return alive().empty() ? systemSet : *alive().back();
    }

private:
    // The services of the overrides alive, oldest first.
    static std::vector<const Set*>& alive() {
        static std::vector<const Set*> overrides;
        return overrides;
    }

    Set services_;
};

} // namespace segmentor::ui
