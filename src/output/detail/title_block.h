// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/layouts.h"

#include "calc/report.h"

// What the layouts share inside the output library.
namespace segmentor::output::detail {

// The report of the calculation, whose texts the labels take so that drawing and report never differ.
ReportLines reportOf(const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info);

// The title block under a drawing, its top left corner at `top`: the program, the date, the surface's note where
// there is one, and the inputs as typed, its letters, lines and frame `scale` times those of the 1:1 sheets (a
// drawing that is printed reduced writes them larger).
void addTitleBlock(Figure& figure, const ReportLines& report, const DrawingInfo& info, Point top, double scale = 1);

} // namespace segmentor::output::detail
