// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

namespace segmentor::ui {

Records& records() {
    static Records instance;
    return instance;
}

} // namespace segmentor::ui
