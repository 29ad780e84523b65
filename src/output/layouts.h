// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"
#include "segmentor/version.h"

#include "calc/elbow.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shop-floor drawings of one calculation, at 1:1 in millimetres, built from the core's outline and results only.
namespace segmentor::output {

// What a drawing says beside the geometry: the six input texts as the user typed them (diameter, wall, bend radius,
// bend angle, full segments, cut allowance), the date, the program's name, the decimal separator of the numbers
// written the way the report writes them, and the note of the surface the drawing is developed on (surfaceNote;
// empty for the outside).
struct DrawingInfo {
    std::array<std::string, 6> inputs;
    std::string date;
    std::string program = kProgramTitle;
    char decimalSeparator = ',';
    std::string surfaceNote;
};

// Today's date as the drawings write it: DD.MM.YYYY in local time.
std::string todayText();

// A marking line's upper end and the text that labels it.
struct Mark {
    Point top;
    std::string text;
};

// Marking lines that stand on the level `bottom` (on layer MARK) with their labels (on layer TEXT), `heightMm` tall
// and reading upwards, so that no two labels overlap however close the lines stand. Each label lies beside its line,
// 1 mm from it, on its left, or on its right where the left would leave the span of the lines (so the first line's
// label lies between the lines); its foot `lift` above the level, in the lowest row where it keeps clear of the
// labels already there. Where two lines stand closer than a label and its gap are wide, a label beside its line
// would cover its neighbour's: then the labels go under the level instead, fanned out in two staggered rows, each
// joined to the foot of its line by a leader on layer TEXT. The CAD host's printed drawings and the template mark
// their lines this way.
void addMarkingLines(Figure& figure, double bottom, std::vector<Mark> marks, double heightMm, double lift);

// The half-segment template: the development strip (length L, the short side at both ends, the long side in the
// middle) on layer CUT, the 25 marking lines on layer MARK, each labelled with its ordinate as the report prints it,
// the marking step, and a title block with the program's name, the date, the surface's note (where the info has one)
// and the inputs on layer TEXT.
Figure halfSegmentTemplate(const ElbowResult& result, const DrawingInfo& info);

// The sheet layout: the sheet (L x width of the sheet label) on layer MARK, with the two half-segments nested one cut
// allowance apart, each cut line a smooth curve through at least the 25 marking points (which lie on it exactly) on
// layer CUT, and the sheet's size as a label on layer TEXT, the surface's note (where the info has one) under it.
Figure sheetLayout(const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info);

// The side view of the assembled elbow, at 1:1, from the core's side view (sideView) and assembly numbers of the
// input as typed (its half-segment geometry is the calculation's, not a developed surface's): the centre line of the
// bend on layer MARK; each piece's outline, the two end half-segments and the n full segments, on layer CUT; every
// second piece hatched and each weld drawn as a zigzag along its edge on layer MARK; and on layer TEXT the dimension
// lines with their labels (the bend radius, the angle, the distance from the end tangents' intersection to an end's
// centre, the outside and inside lengths of a full segment and of an end half-segment, one decimal each in the
// info's separator), laid out so that no two labels overlap, and under it all the title block, its letters as much
// larger than the sheets' as the drawing is. Throws the core's CalcError for an elbow that cannot be assembled.
Figure assemblyView(const ElbowInput& input, const DrawingInfo& info);

// Which drawings an output holds: the template, the sheet layout, both in one figure, or the assembled elbow.
enum class Layout { Template, Sheet, Both, Assembly };

// Every layout with its name, in the order that the usage texts list them.
struct LayoutName {
    Layout layout;
    std::string_view name;
};
inline constexpr std::array<LayoutName, 4> kLayoutNames{
    {{Layout::Template, "template"}, {Layout::Sheet, "sheet"}, {Layout::Both, "both"}, {Layout::Assembly, "assembly"}}};

// The layout of that name (kLayoutNames), or none.
std::optional<Layout> layoutNamed(std::string_view name);

// The name of the layout, as layoutNamed reads it.
std::string_view layoutName(Layout layout);

// The names one after another for a usage text: between each two `between`, between the last two `last`, as in
// "template|sheet|both|assembly" or "template, sheet, both or assembly".
std::string layoutNamesText(std::string_view between, std::string_view last);

// The drawings the layout asks for. Both are one figure: the template above the sheet layout, their left edges
// aligned, kLayoutGapMm apart. The assembly is assemblyView of the input, whatever surface `result` is developed on.
inline constexpr double kLayoutGapMm = 30;
Figure layoutFigure(Layout layout, const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info);

} // namespace segmentor::output
