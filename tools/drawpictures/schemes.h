// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The development scheme's geometry, shared by its picture (schemes.cpp) and the check picture (overlay.cpp), which
// measures the ticks against the labels over them.

namespace drawpictures {

// Development scheme, 844 x 231. The section window shows it in Image2, scaled to 965 x 264, under its 25 ordinate
// labels Label12 to Label36 (their places are in layout::kSectionWindow, ui/layout.h), which lie between y = 8 and
// y = 26 here; the ticks below are fitted to the centres of those labels when they show a value such as "434,9"
// (the check overlay prints how far each tick is off).

constexpr int kDevWidth = 844;
constexpr int kDevHeight = 231;
constexpr int kDevTicks = 25;            // tick 0 is the left end, tick 12 the centre, tick 24 the right end
constexpr double kDevTick0X = 10.0;      // x of tick 0
constexpr double kDevTickStep = 34.5;    // 24 equal intervals: tick 24 at 838
constexpr double kDevMarkTopY = 16.5;    // top of the extension marks, hidden under the labels (lower row: y 15 ..)
constexpr double kDevEdgeY = 46.0;       // the straight edge, a fifth of the height below the top
constexpr double kDevCurveEndY = 52.0;   // the curve at both ends, just below the edge
constexpr double kDevCurveDepth = 44.0;  // how much deeper the curve lies under the centre (at y = 96)
constexpr double kDevStepDimY = 113.0;   // dimension line tick 0 .. tick 1; Label39 over it at y 99 .. 110
constexpr double kDevStepLeaderX = 96.0; // the leader of that line runs on to here, under the label (x 61 .. 91)
constexpr double kDevHalfDimY = 155.0;   // dimension line tick 0 .. tick 12; Label38 over it at y 141 .. 152
constexpr double kDevFullDimY = 211.0;   // dimension line tick 0 .. tick 24; Label37 over it at y 197 .. 208
constexpr double kDevOverrun = 5.0;      // how far an ordinate runs on past the dimension line it bounds
constexpr double kDevArrowLength = 8.0;
constexpr double kDevArrowHalfWidth = 2.4;
constexpr int kDevCurveSteps = 24 * 16; // points of the drawn curve

// The x of tick `tick` (0 .. 24) in the development scheme.
double devTickX(int tick);

} // namespace drawpictures
