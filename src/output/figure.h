// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/outline.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What every writer draws (the DXF writer, the PDF templates, the CAD host): paths and texts in millimetres on named
// layers, y up, free of any file format.
namespace segmentor::output {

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
// The same for polylines given in place, as in extentsOf({}) or extentsOf({outline, frame}), which would otherwise
// be as close to a Figure as to a vector.
std::optional<Extents> extentsOf(std::initializer_list<Polyline> polylines);

// The layers of the shop-floor outputs: what is cut, what is marked, and what is written.
inline constexpr const char* kCutLayer = "CUT";
inline constexpr const char* kMarkLayer = "MARK";
inline constexpr const char* kTextLayer = "TEXT";

// A polyline on a layer.
struct Path {
    std::string layer;
    Polyline points;
};

// A one-line text on a layer: UTF-8, its letters `heightMm` tall, anchored at `at` as `align` says (the anchor is on
// the text's base line), turned by `angleDeg` counter-clockwise about the anchor.
struct Label {
    enum class Align { Left, Centre, Right };
    std::string layer;
    Point at;
    double heightMm = 3.5;
    std::string text;
    Align align = Align::Left;
    double angleDeg = 0;
};

// The width that a label's letters are taken to fill wherever a drawing is laid out or a reader needs one: 0.6 of
// their height for each character, as the plain faces of CAD programs and the narrow ones of paper run.
inline constexpr double kLetterWidthPerHeight = 0.6;
double textWidthMm(const Label& label);

// The box of a label's letters, textWidthMm long, from the base line to the letters' height, turned with the text:
// the start and the end of the base line, then the end and the start of the top.
std::array<Point, 4> labelBox(const Label& label);

// A whole drawing: what a writer puts on paper or into a file, at 1:1.
struct Figure {
    std::vector<Path> paths;
    std::vector<Label> labels;
};

// The names of the layers that the figure's paths and labels use, each once, in the order of first use (the paths
// before the labels).
std::vector<std::string> layerNames(const Figure& figure);

// The extents of every path vertex and label anchor of the figure; none for an empty one.
std::optional<Extents> extentsOf(const Figure& figure);

// The extents of what a figure shows: its paths and its labels' letter boxes (labelBox); none for an empty figure.
std::optional<Extents> drawnExtentsOf(const Figure& figure);

// The core's outline (developmentOutline) or cut line (cutLinePoints) in the drawing's precision: each
// extended-precision coordinate rounded to the nearest double.
Polyline toPoints(std::span<const OutlinePoint> points);

} // namespace segmentor::output
