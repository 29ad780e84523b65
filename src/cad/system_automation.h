// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "automation.h"

#include <memory>

namespace segmentor::cad {

// The automation of this platform: the D-Bus session bus on Linux, COM on Windows.
std::unique_ptr<Automation> makeSystemAutomation();

} // namespace segmentor::cad
