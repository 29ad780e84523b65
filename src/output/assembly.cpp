// SPDX-License-Identifier: GPL-3.0-or-later
// The side view of the assembled elbow: its pieces as the core places them, the welds, and the dimensions that a
// fitter checks before cutting.
#include "output/detail/title_block.h"
#include "output/layouts.h"

#include "calc/assembly.h"
#include "calc/format.h"
#include "calc/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace segmentor::output {

namespace {

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

Point times(Point a, double k) {
    return {a.x * k, a.y * k};
}

double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

Point unit(Point a) {
    const double length = std::hypot(a.x, a.y);
    return length > 0 ? times(a, 1 / length) : Point{};
}

// The vector turned a quarter counter-clockwise.
Point across(Point a) {
    return {-a.y, a.x};
}

Point middle(Point a, Point b) {
    return times(plus(a, b), 0.5);
}

Point pointOf(const AssemblyPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

using Piece = std::array<Point, 4>;

// The letters are as large against the view's reach (the bend radius or the distance from the tangents' meeting
// point to an end, whichever is longer, and half the diameter) as the sheets' 3.5 mm against a drawing some 140 mm
// across, so that they stay readable where the view is printed reduced to a page; never below 3.5 mm.
constexpr double kSheetTextMm = 3.5;
constexpr double kBendPerLetter = 40;
// The centre line's arc is a polyline with a vertex every half degree.
constexpr double kArcStepDeg = 0.5;
// Hatch lines a tenth of the diameter apart. The zigzag of a weld reaches a quarter of the letters' height to either
// side, as far as the letters stay readable, but no more than an eighth of the diameter; a tooth twice as long.
constexpr double kHatchPerDiameter = 0.1;
constexpr double kZigzagPerLetter = 0.25;
constexpr double kZigzagPerDiameter = 0.125;

// The layout of one view: the letters' height and the figure being drawn.
struct View {
    Figure figure;
    double height = kSheetTextMm;
    char separator = ',';

    void line(const char* layer, Polyline points) { figure.paths.push_back({layer, std::move(points)}); }
    std::string number(long double value) const { return FormatFixed(std::fabs(value), 1, separator); }
};

// The parallel lines at 45 degrees, `spacing` apart, that fill the convex quadrilateral.
void hatch(View& view, const Piece& piece, double spacing) {
    const Point along = unit({1, 1});
    const Point normal = across(along);
    double low = dot(piece[0], normal);
    double high = low;
    for (const Point& p : piece) {
        low = std::min(low, dot(p, normal));
        high = std::max(high, dot(p, normal));
    }
    for (double level = std::ceil(low / spacing) * spacing; level < high; level += spacing) {
        std::vector<Point> crossings;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Point p = piece[i];
            const Point q = piece[(i + 1) % piece.size()];
            const double vp = dot(p, normal) - level;
            const double vq = dot(q, normal) - level;
            if ((vp < 0) != (vq < 0))
                crossings.push_back(plus(p, times(minus(q, p), vp / (vp - vq))));
        }
        if (crossings.size() < 2)
            continue;
        const auto [first, last] = std::minmax_element(crossings.begin(), crossings.end(),
                                                       [&](Point a, Point b) { return dot(a, along) < dot(b, along); });
        view.line(kMarkLayer, {*first, *last});
    }
}

// A weld from the inside of the bend to the outside, drawn as a zigzag about its edge.
void weld(View& view, Point inside, Point outside, double diameter) {
    const double reach = std::min(kZigzagPerLetter * view.height, kZigzagPerDiameter * diameter);
    const Point side = times(across(unit(minus(outside, inside))), reach);
    const double length = std::hypot(outside.x - inside.x, outside.y - inside.y);
    const int teeth = std::max(2, int(std::lround(length / (2 * reach))));
    Polyline zigzag{inside};
    for (int i = 1; i < teeth; ++i)
        zigzag.push_back(
            plus(plus(inside, times(minus(outside, inside), double(i) / teeth)), times(side, i % 2 ? 1 : -1)));
    zigzag.push_back(outside);
    view.line(kMarkLayer, std::move(zigzag));
}

// An open arrowhead at `tip`, pointing along `direction` (a unit vector).
Polyline arrowhead(const View& view, Point tip, Point direction) {
    const Point back = times(direction, -view.height);
    const Point side = times(across(direction), view.height / 3);
    return {plus(plus(tip, back), side), tip, minus(plus(tip, back), side)};
}

// A dimension between a and b, `offset` away along the unit normal: the extension lines from a and b a letter's
// height beyond it, the dimension line with its arrowheads. Gives the dimension line's middle.
Point dimension(View& view, Point a, Point b, Point normal, double offset) {
    const Point shift = times(normal, offset);
    const Point beyond = times(normal, offset + view.height);
    const Point from = plus(a, shift);
    const Point to = plus(b, shift);
    view.line(kTextLayer, {a, plus(a, beyond)});
    view.line(kTextLayer, {b, plus(b, beyond)});
    view.line(kTextLayer, {from, to});
    const Point direction = unit(minus(to, from));
    view.line(kTextLayer, arrowhead(view, to, direction));
    view.line(kTextLayer, arrowhead(view, from, times(direction, -1)));
    return middle(from, to);
}

// The axis-parallel box of a label's letters, widened by `clearance` on every side.
Extents boxOf(const Label& label, double clearance) {
    const std::array<Point, 4> box = labelBox(label);
    Extents extents{box[0], box[0]};
    for (const Point& p : box) {
        extents.min = {std::min(extents.min.x, p.x), std::min(extents.min.y, p.y)};
        extents.max = {std::max(extents.max.x, p.x), std::max(extents.max.y, p.y)};
    }
    extents.min = {extents.min.x - clearance, extents.min.y - clearance};
    extents.max = {extents.max.x + clearance, extents.max.y + clearance};
    return extents;
}

bool overlaps(const Extents& a, const Extents& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A level label beside the point `at`, on the side that the unit vector `outward` points to, a letter's height away;
// moved further out, a quarter letter at a time, until it keeps clear of every label already there.
void labelBeside(View& view, Point at, Point outward, std::string text) {
    constexpr double kLean = 0.35;
    const double h = view.height;
    const Label::Align align = outward.x > kLean    ? Label::Align::Left
                               : outward.x < -kLean ? Label::Align::Right
                                                    : Label::Align::Centre;
    const double drop = outward.y > kLean ? 0 : outward.y < -kLean ? h : h / 2;
    const Point start = plus(at, times(outward, h / 2));
    Label label{kTextLayer, {start.x, start.y - drop}, h, std::move(text), align, 0};
    const auto clear = [&](const Label& placed) {
        return std::none_of(view.figure.labels.begin(), view.figure.labels.end(),
                            [&](const Label& other) { return overlaps(boxOf(placed, h / 4), boxOf(other, h / 4)); });
    };
    while (!clear(label))
        label.at = plus(label.at, times(outward, h / 4));
    view.figure.labels.push_back(std::move(label));
}

// The unit normal of the edge from p to q on the side away from `inner`.
Point normalAway(Point p, Point q, Point inner) {
    const Point normal = across(unit(minus(q, p)));
    return dot(normal, minus(p, inner)) >= 0 ? normal : times(normal, -1);
}

// The outside and inside lengths of a piece, dimensioned along its two sides, and labelled at the outside one with
// its name and both lengths, the outside's first: "Полный сегмент: 261,8 / 235,6".
void pieceDimensions(View& view, const Piece& piece, const std::string& name, const PieceLengths& lengths) {
    const Point centroid = times(plus(middle(piece[0], piece[1]), middle(piece[2], piece[3])), 0.5);
    const Point outward = normalAway(piece[1], piece[2], centroid);
    const Point inward = normalAway(piece[0], piece[3], centroid);
    const Point outsideMiddle = dimension(view, piece[1], piece[2], outward, 2 * view.height);
    dimension(view, piece[0], piece[3], inward, 2 * view.height);
    labelBeside(view, outsideMiddle, outward,
                name + ": " + view.number(lengths.outsideMm) + " / " + view.number(lengths.insideMm));
}

// The bend's centre line: the arc through the centres of the end faces about the bend's centre (the origin).
Polyline centreLine(Point firstCentre, double fromRad, double toRad) {
    const double radius = std::hypot(firstCentre.x, firstCentre.y);
    const double turn = toRad - fromRad;
    const int steps = std::max(1, int(std::ceil(std::fabs(turn) * 180 / std::numbers::pi / kArcStepDeg)));
    Polyline arc;
    for (int i = 0; i <= steps; ++i) {
        const double angle = fromRad + turn * i / steps;
        arc.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return arc;
}

// The angle of the bend: an arc about its centre between the directions of the end faces, with extension lines
// along them, and its label beyond the arc's middle.
void angleDimension(View& view, double radius, double fromRad, double toRad, long double angleDeg) {
    const Polyline arc = centreLine({radius, 0}, fromRad, toRad);
    const Point first{std::cos(fromRad), std::sin(fromRad)};
    const Point last{std::cos(toRad), std::sin(toRad)};
    view.line(kTextLayer, {{0, 0}, times(first, radius + view.height)});
    view.line(kTextLayer, {{0, 0}, times(last, radius + view.height)});
    view.line(kTextLayer, arc);
    const double middleRad = (fromRad + toRad) / 2;
    const Point out{std::cos(middleRad), std::sin(middleRad)};
    labelBeside(view, times(out, radius), out, view.number(angleDeg) + "°");
}

// The cross that marks the bend's centre.
void centreMark(View& view) {
    const double h = view.height;
    view.line(kTextLayer, {{-h, 0}, {h, 0}});
    view.line(kTextLayer, {{0, -h}, {0, h}});
}

} // namespace

Figure assemblyView(const ElbowInput& input, const DrawingInfo& info) {
    // Refused before the geometry is computed, which takes any count.
    static_cast<void>(weldCount(input));
    ElbowResult result;
    ComputeHalfSegmentGeometry(input, result);
    std::vector<Piece> pieces;
    for (const AssemblyPiece& piece : sideView(input, result))
        pieces.push_back({pointOf(piece[0]), pointOf(piece[1]), pointOf(piece[2]), pointOf(piece[3])});
    const double diameter = static_cast<double>(input.DiameterMm);
    const double radius = static_cast<double>(input.BendRadiusMm);

    View view;
    view.separator = info.decimalSeparator;
    const long double toEnd = centreToEndMm(input);
    const double reach = std::max(std::fabs(radius), std::fabs(static_cast<double>(toEnd))) + diameter / 2;
    view.height = std::max(kSheetTextMm, reach / kBendPerLetter);
    const Piece& first = pieces.front();
    const Piece& last = pieces.back();
    const Point firstCentre = middle(first[0], first[1]);
    const Point lastCentre = middle(last[2], last[3]);
    const double fromRad = std::atan2(first[1].y - first[0].y, first[1].x - first[0].x);
    double toRad = std::atan2(last[2].y - last[3].y, last[2].x - last[3].x);
    // The turn between the end faces lies within a half turn either way.
    if (toRad - fromRad > std::numbers::pi)
        toRad -= 2 * std::numbers::pi;
    if (toRad - fromRad < -std::numbers::pi)
        toRad += 2 * std::numbers::pi;

    view.line(kMarkLayer, centreLine(firstCentre, fromRad, toRad));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        view.line(kCutLayer, {piece[0], piece[1], piece[2], piece[3], piece[0]});
        if (i % 2 == 1)
            hatch(view, piece, kHatchPerDiameter * diameter);
        if (i + 1 < pieces.size())
            weld(view, piece[3], piece[2], diameter);
    }

    // The end tangents from the centres of the end faces to where they meet.
    const Point firstAxis = unit(minus(first[2], first[1]));
    const Point meeting = plus(firstCentre, times(firstAxis, std::fabs(static_cast<double>(toEnd))));
    view.line(kMarkLayer, {firstCentre, meeting});
    view.line(kMarkLayer, {lastCentre, meeting});

    // The bend radius under the first end face, from the bend's centre to the face's centre.
    centreMark(view);
    const Point below = times(firstAxis, -1);
    labelBeside(view, dimension(view, {0, 0}, firstCentre, below, 2 * view.height), below,
                "R = " + view.number(input.BendRadiusMm));
    const double inside = radius - diameter / 2;
    angleDimension(view, std::max(0.6 * inside, 0.3 * radius), fromRad, toRad, input.BendAngleDeg);

    // The pieces' lengths at the first end half-segment and the first full segment.
    pieceDimensions(view, first, "Концевой", endPieceLengths(input, result));
    if (pieces.size() > 2)
        pieceDimensions(view, pieces[1], "Полный сегмент", fullSegmentLengths(input, result));

    // The distance from the tangents' meeting point to the last end's centre, beyond the outside of that end.
    const Point lastOutward = normalAway(lastCentre, meeting, {0, 0});
    labelBeside(view, dimension(view, lastCentre, meeting, lastOutward, diameter / 2 + 2 * view.height), lastOutward,
                "Центр — торец = " + view.number(toEnd));

    // The title block: the view is no development, so it writes no surface's note.
    DrawingInfo title = info;
    title.surfaceNote.clear();
    const std::optional<Extents> drawn = drawnExtentsOf(view.figure);
    detail::addTitleBlock(view.figure, detail::reportOf(result, input, title), title,
                          {drawn->min.x, drawn->min.y - 2 * view.height}, view.height / kSheetTextMm);
    return view.figure;
}

} // namespace segmentor::output
