// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"

namespace segmentor::cadhost {

// The host draws with the output library's point type, which the DXF and PDF writers share.
using output::Extents;
using output::extentsOf;
using output::Point;
using output::Polyline;

} // namespace segmentor::cadhost
