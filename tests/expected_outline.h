// SPDX-License-Identifier: GPL-3.0-or-later
// The development outline of the default elbow (100 1 1000 90 1 3) in whole millimetres: the 28 points of the
// "_pline" command in the order they are sent, as the tests of the texts, of the CAD host, of the sketch and of the
// drawings expect them, in the point type that the host and the writers share.

#pragma once

#include "output/figure.h"

#include <array>

namespace segmentor::test {

using OutlineVertex = segmentor::output::Point;

inline constexpr std::array<OutlineVertex, 28> kDefaultOutlineVertices = {{
    {0, 0},     {314, 0},   {314, 394}, {301, 394}, {288, 396}, {275, 400}, {262, 404},
    {249, 409}, {236, 414}, {223, 420}, {209, 425}, {196, 429}, {183, 432}, {170, 434},
    {157, 435}, {144, 434}, {131, 432}, {118, 429}, {105, 425}, {92, 420},  {79, 414},
    {65, 409},  {52, 404},  {39, 400},  {26, 396},  {13, 394},  {0, 394},   {0, 0},
}};

} // namespace segmentor::test
