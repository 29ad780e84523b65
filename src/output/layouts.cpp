// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/layouts.h"
#include "output/detail/title_block.h"

#include "calc/material.h"
#include "calc/outline.h"
#include "calc/report.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace segmentor::output {

namespace {

// Points of the cut line between neighbouring marking lines: enough for a curve that looks smooth at 1:1.
constexpr int kPointsPerStep = 8;

// Text heights and the distance between lines of text, in millimetres.
constexpr double kTextHeight = 3.5;
constexpr double kTitleHeight = 5;
constexpr double kLineSpacing = 6;

// Report lines (indices from 0) that the drawings write: the six inputs, the development length, the marking step,
// the 13 ordinates from the short side to the long side, and the sheet.
constexpr std::size_t kFirstInputLine = 3;
constexpr std::size_t kLengthLine = 10;
constexpr std::size_t kStepLine = 11;
constexpr std::size_t kShortSideLine = 13;
constexpr std::size_t kSheetLine = 28;

Label text(const Point& at, std::string line, Label::Align align = Label::Align::Left, double height = kTextHeight) {
    return {kTextLayer, at, height, std::move(line), align, 0};
}

Polyline rectangle(Point min, Point max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}, min};
}

// The cut line as the outline runs it, from x = L to 0; mark k (24 down to 0) at index (24 - k) * kPointsPerStep.
std::vector<OutlinePoint> cutLine(const ElbowResult& result) {
    return cutLinePoints(result, kPointsPerStep);
}

// The ordinate that mark k (0 to 24 along the strip) carries, as the report prints it.
const std::string& ordinateText(const ReportLines& report, int k) {
    return report[kShortSideLine + 12 - std::abs(k - 12)];
}

// The gap between a marking line and its label, and the least room between two labels or a label and a leader.
constexpr double kLabelGap = 1;
constexpr double kLabelClearance = 1;
// Printed faces run wider than textWidthMm takes them (the digits of Arial are about 0.78 of the capitals' height),
// so rows of labels lie this much further apart than the labels' estimated lengths, and a gap more.
constexpr double kRowAllowance = 1.4;
constexpr double kRowGap = 2;

// The distance from one row of labels to the next: the longest label, with room for a wider face.
double rowPitch(const std::vector<Mark>& marks, double height) {
    double longest = 0;
    for (const Mark& mark : marks)
        longest = std::max(longest, textWidthMm(Label{kTextLayer, mark.top, height, mark.text}));
    return kRowAllowance * longest + kRowGap;
}

// Whether two of the lines (in the order of x) stand so close that a label beside one would cover the other.
bool linesTooClose(const std::vector<Mark>& marks, double height) {
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const double apart = marks[i].top.x - marks[i - 1].top.x;
        if (apart > 0 && apart < kLabelGap + height)
            return true;
    }
    return false;
}

// Each label beside its line, reading upwards, in the lowest row where it keeps clear of the labels there.
void labelBesideTheLines(Figure& figure, double bottom, const std::vector<Mark>& marks, double height, double lift) {
    struct Span {
        double from;
        double to;
    };
    const double pitch = rowPitch(marks, height);
    const double first = marks.front().top.x;
    std::vector<std::vector<Span>> rows;
    for (const Mark& mark : marks) {
        const double x = mark.top.x;
        // The letters of a text turned upwards lie left of its anchor.
        const double anchor = x - kLabelGap - height >= first ? x - kLabelGap : x + kLabelGap + height;
        const Span box{anchor - height, anchor};
        const auto clear = [&box](const std::vector<Span>& row) {
            return std::none_of(row.begin(), row.end(), [&box](const Span& other) {
                return box.from < other.to + kLabelClearance && other.from < box.to + kLabelClearance;
            });
        };
        const std::size_t row = std::size_t(std::find_if(rows.begin(), rows.end(), clear) - rows.begin());
        if (row == rows.size())
            rows.emplace_back();
        rows[row].push_back(box);
        figure.labels.push_back(
            {kTextLayer, {anchor, bottom + lift + double(row) * pitch}, height, mark.text, Label::Align::Left, 90});
    }
}

// The labels under the level, fanned out in the lines' order at least half a label and a clearance apart, every
// other one a row further down, so that the leaders of the lower row pass between the labels of the upper one. Each
// leader drops from the foot of its line, slants at no more than 45 degrees to its label's place and drops to the
// label's end.
void labelUnderTheLines(Figure& figure, double bottom, const std::vector<Mark>& marks, double height) {
    const double spacing = height / 2 + kLabelClearance;
    std::vector<double> places;
    for (const Mark& mark : marks)
        places.push_back(places.empty() ? mark.top.x : std::max(mark.top.x, places.back() + spacing));
    // The fan is centred under the lines.
    const double shift = (marks.front().top.x + marks.back().top.x - places.front() - places.back()) / 2;
    double reach = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        places[i] += shift;
        reach = std::max(reach, std::abs(places[i] - marks[i].top.x));
    }
    const double pitch = rowPitch(marks, height);
    const double dropped = bottom - 2 * kLabelGap;
    const double fanned = dropped - std::max(kLabelGap, reach);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double x = marks[i].top.x;
        const double end = fanned - kLabelGap - double(i % 2) * pitch;
        figure.paths.push_back({kTextLayer, {{x, bottom}, {x, dropped}, {places[i], fanned}, {places[i], end}}});
        figure.labels.push_back(
            {kTextLayer, {places[i] + height / 2, end}, height, marks[i].text, Label::Align::Right, 90});
    }
}

// The lowest point that the figure draws, of its paths and its labels' boxes, or 0 where all lie higher.
double lowestOf(const Figure& figure) {
    const std::optional<Extents> drawn = drawnExtentsOf(figure);
    return drawn ? std::min(0.0, drawn->min.y) : 0.0;
}

} // namespace

namespace detail {

ReportLines reportOf(const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info) {
    return BuildReportLines(info.inputs, info.program, input, result, info.decimalSeparator);
}

void addTitleBlock(Figure& figure, const ReportLines& report, const DrawingInfo& info, Point top, double scale) {
    std::vector<std::string> lines{info.program, info.date};
    if (!info.surfaceNote.empty())
        lines.push_back(info.surfaceNote);
    for (std::size_t i = 0; i < info.inputs.size(); ++i)
        lines.push_back(report[kFirstInputLine + i]);
    const double margin = 3 * scale;
    const double width = 110 * scale;
    double y = top.y - margin - kTitleHeight * scale;
    figure.labels.push_back(text({top.x + margin, y}, lines.front(), Label::Align::Left, kTitleHeight * scale));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        y -= kLineSpacing * scale;
        figure.labels.push_back(text({top.x + margin, y}, lines[i], Label::Align::Left, kTextHeight * scale));
    }
    figure.paths.push_back({kTextLayer, rectangle({top.x, y - margin}, {top.x + width, top.y})});
}

} // namespace detail

using detail::addTitleBlock;
using detail::reportOf;

void addMarkingLines(Figure& figure, double bottom, std::vector<Mark> marks, double heightMm, double lift) {
    if (marks.empty())
        return;
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.top.x < b.top.x; });
    for (const Mark& mark : marks)
        figure.paths.push_back({kMarkLayer, {{mark.top.x, bottom}, mark.top}});
    if (linesTooClose(marks, heightMm))
        labelUnderTheLines(figure, bottom, marks, heightMm);
    else
        labelBesideTheLines(figure, bottom, marks, heightMm, lift);
}

Figure halfSegmentTemplate(const ElbowResult& result, const DrawingInfo& info) {
    // The template shows only lines that depend on the typed texts and the geometry, not on the material.
    const ReportLines report = reportOf(result, ElbowInput{}, info);
    const double length = result.DevelopmentLengthMm;
    const Polyline line = toPoints(cutLine(result));
    Figure figure;

    // The strip: the lower edge, the cut line from the short side at x = L to the one at x = 0, and back.
    Polyline strip{{0, 0}, {length, 0}};
    strip.insert(strip.end(), line.begin(), line.end());
    strip.push_back({0, 0});
    figure.paths.push_back({kCutLayer, std::move(strip)});

    // The marking lines from the lower edge up to the cut line, each labelled along itself with its ordinate.
    std::vector<Mark> marks;
    for (int k = 0; k <= 24; ++k)
        marks.push_back({line[std::size_t((24 - k) * kPointsPerStep)], ordinateText(report, k)});
    addMarkingLines(figure, 0, std::move(marks), kTextHeight, 2 * kTextHeight);

    // Under the strip and whatever its marking put under it: its length and the marking step, then the title block.
    double y = lowestOf(figure) - kLineSpacing - kTextHeight;
    figure.labels.push_back(text({length / 2, y}, report[kLengthLine], Label::Align::Centre));
    y -= kLineSpacing;
    figure.labels.push_back(text({length / 2, y}, report[kStepLine], Label::Align::Centre));
    addTitleBlock(figure, report, info, {0, y - kLineSpacing});
    return figure;
}

Figure sheetLayout(const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info) {
    const ReportLines report = reportOf(result, input, info);
    const long double width = SheetWidthMm(input, result);
    const double length = result.DevelopmentLengthMm;
    const std::vector<OutlinePoint> line = cutLine(result);
    Figure figure;
    figure.paths.push_back({kMarkLayer, rectangle({0, 0}, {length, static_cast<double>(width)})});

    // The upper half-segment hangs from the sheet's upper edge, its long side in the middle. The lower one stands on
    // the lower edge turned over, shifted by half its length so that its long sides are at the ends: its height at
    // a mark is that of the mark twelve steps away. By the cosine law the two heights add up to long side plus short
    // side everywhere, so the cuts run one allowance apart along the whole sheet.
    const std::size_t half = 12 * kPointsPerStep;
    const std::size_t whole = 2 * half;
    Polyline upper;
    Polyline lower;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double x = static_cast<double>(line[i].x);
        upper.push_back({x, static_cast<double>(width - line[i].y)});
        lower.push_back({x, static_cast<double>(line[(i + half) % whole].y)});
    }
    figure.paths.push_back({kCutLayer, std::move(upper)});
    figure.paths.push_back({kCutLayer, std::move(lower)});

    // The sheet's size under it, and under that the surface's note where there is one.
    const double y = -kLineSpacing - kTextHeight;
    figure.labels.push_back(text({length / 2, y}, report[kSheetLine], Label::Align::Centre));
    if (!info.surfaceNote.empty())
        figure.labels.push_back(text({length / 2, y - kLineSpacing}, info.surfaceNote, Label::Align::Centre));
    return figure;
}

namespace {

// The figure moved by (dx, dy) millimetres.
Figure moved(Figure figure, double dx, double dy) {
    for (Path& path : figure.paths)
        for (Point& point : path.points)
            point = {point.x + dx, point.y + dy};
    for (Label& label : figure.labels)
        label.at = {label.at.x + dx, label.at.y + dy};
    return figure;
}

// The highest point that the figure draws: its extents' top, raised by the letters of a label anchored there.
double topOf(const Figure& figure, const Extents& extents) {
    double top = extents.max.y;
    for (const Label& label : figure.labels)
        top = std::max(top, label.at.y + label.heightMm);
    return top;
}

} // namespace

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

std::optional<Layout> layoutNamed(std::string_view name) {
    for (const LayoutName& entry : kLayoutNames)
        if (entry.name == name)
            return entry.layout;
    return std::nullopt;
}

std::string_view layoutName(Layout layout) {
    for (const LayoutName& entry : kLayoutNames)
        if (entry.layout == layout)
            return entry.name;
    return {};
}

std::string layoutNamesText(std::string_view between, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < kLayoutNames.size(); ++i) {
        if (i > 0)
            text += i + 1 == kLayoutNames.size() ? last : between;
        text += kLayoutNames[i].name;
    }
    return text;
}

Figure layoutFigure(Layout layout, const ElbowResult& result, const ElbowInput& input, const DrawingInfo& info) {
    if (layout == Layout::Template)
        return halfSegmentTemplate(result, info);
    if (layout == Layout::Sheet)
        return sheetLayout(result, input, info);
    if (layout == Layout::Assembly)
        return assemblyView(input, info);
    const Figure strip = halfSegmentTemplate(result, info);
    const Figure sheet = sheetLayout(result, input, info);
    const std::optional<Extents> top = extentsOf(strip);
    const std::optional<Extents> bottom = extentsOf(sheet);
    if (!top || !bottom)
        return strip;
    Figure both = moved(sheet, top->min.x - bottom->min.x, top->min.y - kLayoutGapMm - topOf(sheet, *bottom));
    both.paths.insert(both.paths.end(), strip.paths.begin(), strip.paths.end());
    both.labels.insert(both.labels.end(), strip.labels.begin(), strip.labels.end());
    return both;
}

} // namespace segmentor::output
