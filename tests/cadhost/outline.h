// The development outline of the default elbow as the calculator sends it, shared by the CAD host's tests.

#pragma once

#include "expected_outline.h"

#include "cadhost/point.h"

#include <QByteArray>

#include <charconv>
#include <string>

namespace segmentor::cadhost::test {

// The 28 vertices of the default elbow's outline, in the order they are sent.
inline const Polyline kDefaultOutline = [] {
    Polyline polyline;
    for (const auto& [x, y] : segmentor::test::kDefaultOutlineVertices)
        polyline.push_back({double(x), double(y)});
    return polyline;
}();

// The polyline command for `points` as the calculator writes it: "_pline", each point "x,y", all ended by "\r",
// and one more "\r" that ends the command.
inline std::string plineCommand(const Polyline& points) {
    std::string text = "_pline\r";
    for (const Point& p : points) {
        // The shortest text that reads back as the same number, with "." whatever the locale.
        const auto number = [](double v) {
            char digits[64];
            return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        };
        text += number(p.x) + "," + number(p.y) + "\r";
    }
    return text + "\r";
}

// Failure messages of QCOMPARE on points and polylines.
inline char* toString(const Point& p) {
    return qstrdup(QByteArray::number(p.x, 'g', 17) + "," + QByteArray::number(p.y, 'g', 17));
}

inline char* toString(const Polyline& polyline) {
    QByteArray text = QByteArray::number(polyline.size()) + " vertices:";
    for (const Point& p : polyline)
        text += " " + QByteArray::number(p.x, 'g', 17) + "," + QByteArray::number(p.y, 'g', 17);
    return qstrdup(text);
}

// The three texts of the default outline: the polyline, the zoom to extents and the regeneration.
inline const std::string kDefaultOutlineCommand = plineCommand(kDefaultOutline);
inline const std::string kZoomExtentsCommand = "_.zoom _e\r";
inline const std::string kRegenerateCommand = "_regenall\r";

} // namespace segmentor::cadhost::test
