#include "cadlink.h"

#include <QCoreApplication>

#include <memory>

namespace segmentor::ui {

namespace {

cad::Automation*& substitute() {
    static cad::Automation* instance = nullptr;
    return instance;
}

// Made when a window first needs it, and released while the application still exists: the system's automation keeps
// its connections with the application.
cad::Automation& systemAutomation() {
    static std::unique_ptr<cad::Automation> instance;
    if (!instance) {
        instance = cad::makeSystemAutomation();
        qAddPostRoutine([] { instance.reset(); });
    }
    return *instance;
}

} // namespace

cad::Automation& automation() {
    cad::Automation* replaced = substitute();
    return replaced ? *replaced : systemAutomation();
}

void setAutomation(cad::Automation* replacement) {
    substitute() = replacement;
}

} // namespace segmentor::ui
