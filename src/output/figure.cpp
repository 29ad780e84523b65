#include "output/figure.h"

#include <algorithm>

namespace segmentor::output {

namespace {

void include(std::optional<Extents>& extents, const Point& p) {
    if (!extents) {
        extents = Extents{p, p};
        return;
    }
    extents->min = {std::min(extents->min.x, p.x), std::min(extents->min.y, p.y)};
    extents->max = {std::max(extents->max.x, p.x), std::max(extents->max.y, p.y)};
}

template <class Polylines> std::optional<Extents> extentsOfAll(const Polylines& polylines) {
    std::optional<Extents> extents;
    for (const Polyline& polyline : polylines)
        for (const Point& p : polyline)
            include(extents, p);
    return extents;
}

} // namespace

std::optional<Extents> extentsOf(const std::vector<Polyline>& polylines) {
    return extentsOfAll(polylines);
}

std::optional<Extents> extentsOf(std::initializer_list<Polyline> polylines) {
    return extentsOfAll(polylines);
}

std::optional<Extents> extentsOf(const Figure& figure) {
    std::optional<Extents> extents;
    for (const Path& path : figure.paths)
        for (const Point& p : path.points)
            include(extents, p);
    for (const Label& label : figure.labels)
        include(extents, label.at);
    return extents;
}

Polyline toPoints(std::span<const OutlinePoint> points) {
    Polyline polyline;
    polyline.reserve(points.size());
    for (const OutlinePoint& p : points)
        polyline.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return polyline;
}

} // namespace segmentor::output
