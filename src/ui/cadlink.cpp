#include "cadlink.h"

namespace segmentor::ui {

namespace {

cad::Automation*& substitute() {
    static cad::Automation* instance = nullptr;
    return instance;
}

// The system's automation is not part of this build yet: without a replacement the CAD program cannot be reached.
cad::Automation& systemAutomation() {
    throw cad::AutomationError("The automation of this platform is not built in");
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
