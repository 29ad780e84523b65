// SPDX-License-Identifier: GPL-3.0-or-later
// The default elbow's sketch as the calculator builds it, and the vertices its outline has, shared by the CAD host's
// tests.

#pragma once

#include "expected_outline.h"

#include "cad/commands.h"
#include "cadhost/point.h"
#include "calc/command.h"
#include "segmentor/version.h"

#include <QByteArray>

#include <array>
#include <string>

namespace segmentor::cadhost::test {

// The 28 vertices of the default elbow's outline, in the order they are sent.
inline const Polyline kDefaultOutline = [] {
    Polyline polyline;
    for (const auto& [x, y] : segmentor::test::kDefaultOutlineVertices)
        polyline.push_back({double(x), double(y)});
    return polyline;
}();

// Failure messages of QCOMPARE on points and polylines.
inline char* toString(const Point& p) {
    return qstrdup((QByteArray::number(p.x, 'g', 17) + "," + QByteArray::number(p.y, 'g', 17)).constData());
}

inline char* toString(const Polyline& polyline) {
    QByteArray text = QByteArray::number(polyline.size()) + " vertices:";
    for (const Point& p : polyline)
        text += " " + QByteArray::number(p.x, 'g', 17) + "," + QByteArray::number(p.y, 'g', 17);
    return qstrdup(text.constData());
}

// The three texts that the calculator sends for the default elbow: the polyline of the outline, the zoom to extents
// and the regeneration.
inline const std::array<std::string, 3> kDefaultSketch = [] {
    ElbowInput input;
    ElbowResult result;
    NoDisplay display;
    runCalculation(kDefaultElbowTexts, ',', kProgramTitle, input, result, display);
    return cad::BuildSketchCommands(result);
}();
inline const std::string& kDefaultOutlineCommand = kDefaultSketch[0];
inline const std::string& kZoomExtentsCommand = kDefaultSketch[1];
inline const std::string& kRegenerateCommand = kDefaultSketch[2];

} // namespace segmentor::cadhost::test
