#pragma once

#include <optional>
#include <vector>

namespace segmentor::cadhost {

// A point of the drawing plane in millimetres, y up.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// The vertices of a polyline in the order they were given; a closed outline repeats its first vertex at the end.
using Polyline = std::vector<Point>;

// The smallest axis-parallel rectangle that holds a set of points.
struct Extents {
    Point min;
    Point max;
    double width() const { return max.x - min.x; }
    double height() const { return max.y - min.y; }
    Point centre() const { return {min.x / 2 + max.x / 2, min.y / 2 + max.y / 2}; }
};

// The extents of every vertex of the polylines; none when there is no vertex.
std::optional<Extents> extentsOf(const std::vector<Polyline>& polylines);

} // namespace segmentor::cadhost
