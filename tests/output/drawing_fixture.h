// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the drawing writers draw: the default elbow's outline and its layouts, and the file names they
// write to.
#include "expected_outline.h"

#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "output/layouts.h"
#include "qtbridge/convert.h"
#include "segmentor/version.h"

namespace segmentor::output::test {

inline Polyline defaultOutline() {
    const auto& vertices = segmentor::test::kDefaultOutlineVertices;
    return Polyline(vertices.begin(), vertices.end());
}

// The writers take Qt's paths by the Qt bridge's rule, as the programs give them.
using qtbridge::toPath;

// The drawing of one layout of the elbow, with a fixed date.
inline Figure layoutOf(Layout layout, const ElbowTexts& texts = kDefaultElbowTexts) {
    ElbowInput input;
    ElbowResult result;
    ParseElbowInput(texts, ',', input);
    ComputeHalfSegmentGeometry(input, result);
    ComputeSheetMaterial(input, result);
    return layoutFigure(layout, result, input, {texts, "31.12.2026", kProgramTitle, ',', {}});
}

} // namespace segmentor::output::test
