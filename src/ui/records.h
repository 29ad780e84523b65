// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/elbow.h"

namespace segmentor::ui {

// The process-wide records of the latest calculation, shared by every section window.
struct Records {
    ElbowInput input;
    ElbowResult result;
};

Records& records();

} // namespace segmentor::ui
