// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qtbridge/convert.h"

namespace segmentor::cad::bus {

// The bus protocol's names as the Qt strings that Qt DBus takes, through the Qt bridge.
using qtbridge::toQString;

} // namespace segmentor::cad::bus
