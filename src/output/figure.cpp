// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace segmentor::output {

namespace {

// Measures figures and labels for layout: bounding rectangles, the layer names in use and the
// boxes that text fills. The extents functions fold their points one at a time into an optional
// that starts empty, so the first point becomes both corners and no points give no extents. The
// text width sets the length of the label box, whose corners in turn feed the drawn extents.
// Nothing is kept between calls.
void include(std::optional<Extents>& extents, const Point& p) {
    if (!extents) {
        extents = Extents{p, p};
        return;
    }
    extents->min = {std::min(extents->min.x, p.x), std::min(extents->min.y, p.y)};
    extents->max = {std::max(extents->max.x, p.x), std::max(extents->max.y, p.y)};
}

// A template, so that the vector and the initializer list share one loop; an empty polyline adds
// nothing.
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

std::optional<Extents> drawnExtentsOf(const Figure& figure) {
    std::optional<Extents> extents;
    for (const Path& path : figure.paths)
        for (const Point& p : path.points)
            include(extents, p);
    // Four corners are enough, since a turned rectangle reaches its extremes there. An empty text
    // has width 0 but still counts from its anchor up to the letter height.
    for (const Label& label : figure.labels)
        for (const Point& p : labelBox(label))
            include(extents, p);
    return extents;
}

std::vector<std::string> layerNames(const Figure& figure) {
    std::vector<std::string> layers;
    const auto add = [&layers](const std::string& layer) {
        // A linear search, because a sorted set would lose the order of first use.
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    };
    for (const Path& path : figure.paths)
        add(path.layer);
    for (const Label& label : figure.labels)
        add(label.layer);
    return layers;
}

double textWidthMm(const Label& label) {
    // Characters are counted as the bytes that do not continue a UTF-8 sequence.
    const auto characters = std::count_if(label.text.begin(), label.text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return kLetterWidthPerHeight * label.heightMm * static_cast<double>(characters);
}

std::array<Point, 4> labelBox(const Label& label) {
    const double width = textWidthMm(label);
    // Measured along the base line from the anchor: a width of 12 starts at 0, -6 or -12.
    const double start = label.align == Label::Align::Left     ? 0
                         : label.align == Label::Align::Centre ? -width / 2
                                                               : -width;
    const double angle = label.angleDeg * std::numbers::pi / 180;
    const Point along{std::cos(angle), std::sin(angle)};
    // The base line's direction turned a quarter counter-clockwise. At 90 degrees along is (0, 1)
    // and up is (-1, 0), apart from rounding: two centred letters 10 mm tall run from 6 below the
    // anchor to 6 above it, with their tops 10 to its left.
    const Point up{-along.y, along.x};
    const auto at = [&](double a, double b) {
        return Point{label.at.x + a * along.x + b * up.x, label.at.y + a * along.y + b * up.y};
    };
    const double end = start + width;
    return {at(start, 0), at(end, 0), at(end, label.heightMm), at(start, label.heightMm)};
}

Polyline toPoints(std::span<const OutlinePoint> points) {
    Polyline polyline;
    polyline.reserve(points.size());
    for (const OutlinePoint& p : points)
        polyline.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return polyline;
}

} // namespace segmentor::output
