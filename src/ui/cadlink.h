#pragma once

#include "cad/automation.h"

namespace segmentor::ui {

// The automation through which every section window reaches the CAD program: the system's own, made at its first
// use and released with the application.
cad::Automation& automation();

// Puts another automation in its place (tests give a fake, which they keep alive while it is set); nullptr gives
// the system's back.
void setAutomation(cad::Automation* replacement);

} // namespace segmentor::ui
