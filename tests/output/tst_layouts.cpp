// SPDX-License-Identifier: GPL-3.0-or-later
// The two shop-floor drawings of a calculation: what they cut, mark and write, measured against the core's outline,
// material and report.

#include "expected_outline.h"
#include "label_boxes.h"

#include "calc/assembly.h"
#include "calc/error.h"
#include "calc/format.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/outline.h"
#include "calc/parse.h"
#include "calc/report.h"
#include "calc/surface.h"
#include "output/layouts.h"
#include "segmentor/version.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::output;
using segmentor::test::Box;

namespace {

struct Calculation {
    ElbowTexts texts;
    ElbowInput input;
    ElbowResult result;
    DrawingInfo info;
};

Calculation calculate(const ElbowTexts& texts, char separator) {
    Calculation c{texts, {}, {}, {texts, "2026-12-31", kProgramTitle, separator, {}}};
    ParseElbowInput(texts, separator, c.input);
    ComputeHalfSegmentGeometry(c.input, c.result);
    ComputeSheetMaterial(c.input, c.result);
    return c;
}

// The calculation developed on the surface, its drawings carrying the surface's note.
Calculation developedOn(Calculation c, DevelopedSurface surface) {
    c.result = developedResult(c.input, surface);
    c.info.surfaceNote = surfaceNote(c.input, surface, c.info.decimalSeparator);
    return c;
}

std::vector<const Path*> pathsOn(const Figure& figure, std::string_view layer) {
    std::vector<const Path*> paths;
    for (const Path& path : figure.paths)
        if (path.layer == layer)
            paths.push_back(&path);
    return paths;
}

std::vector<std::string> textsOf(const Figure& figure) {
    std::vector<std::string> texts;
    for (const Label& label : figure.labels)
        if (label.layer == kTextLayer)
            texts.push_back(label.text);
    return texts;
}

bool holds(const Polyline& polyline, const Point& point) {
    return std::find(polyline.begin(), polyline.end(), point) != polyline.end();
}

QByteArray pointText(const Point& p) {
    return QByteArray::number(p.x, 'g', 17) + "," + QByteArray::number(p.y, 'g', 17);
}

} // namespace

Q_DECLARE_METATYPE(ElbowTexts)
Q_DECLARE_METATYPE(DevelopedSurface)

class TestLayouts : public QObject {
    Q_OBJECT

private slots:
    void templateStrip_data();
    void templateStrip();
    void templateLabelsAreTheReports_data();
    void templateLabelsAreTheReports();
    void sheet_data();
    void sheet();
    void defaultTemplateHoldsTheSentOutline();
    void layoutsByName_data();
    void layoutsByName();
    void bothPutTheSheetUnderTheTemplate_data();
    void bothPutTheSheetUnderTheTemplate();
    void labelsNeverOverlap_data();
    void labelsNeverOverlap();
    void surfaceNoteIsWritten_data();
    void surfaceNoteIsWritten();
    void markingLabelsLieInsideTheStrip_data();
    void markingLabelsLieInsideTheStrip();
    void closeLinesHaveTheirLabelsOnLeaders_data();
    void closeLinesHaveTheirLabelsOnLeaders();
    void assemblyPieces_data();
    void assemblyPieces();
    void assemblyDimensions_data();
    void assemblyDimensions();
    void assemblyLabelsNeverOverlap_data();
    void assemblyLabelsNeverOverlap();
    void assemblyRefused_data();
    void assemblyRefused();
};

// Elbows of every kind: the defaults with either separator, an odd diameter, a short side below zero (the cut
// crosses the lower edge), a wide pipe of three sheets, and a wall typed with a trailing zero.
void addCalculations() {
    QTest::addColumn<ElbowTexts>("texts");
    QTest::addColumn<char>("separator");
    QTest::newRow("defaults, comma") << kDefaultElbowTexts << ',';
    QTest::newRow("defaults, full stop") << kDefaultElbowTexts << '.';
    QTest::newRow("odd diameter") << ElbowTexts{"101", "2", "1000", "90", "1", "3"} << ',';
    QTest::newRow("negative short side") << ElbowTexts{"100", "1", "30", "90", "1", "3"} << ',';
    QTest::newRow("wide pipe") << ElbowTexts{"1000", "5", "1500", "90", "2", "3"} << '.';
    QTest::newRow("typed as typed") << ElbowTexts{"100", "1,50", "1000", "60", "0", "2,5"} << ',';
}

void TestLayouts::templateStrip_data() {
    addCalculations();
}

// The strip is L long on the lower edge; its cut line passes through the outline's 25 marking points exactly; each
// marking line stands on the lower edge and ends on the cut.
void TestLayouts::templateStrip() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure figure = halfSegmentTemplate(c.result, c.info);

    const std::vector<const Path*> cut = pathsOn(figure, kCutLayer);
    QCOMPARE(cut.size(), std::size_t(1));
    const Polyline& strip = cut.front()->points;
    const std::optional<Extents> extents = extentsOf({strip});
    QVERIFY(extents);
    QCOMPARE(extents->min.x, 0.0);
    QCOMPARE(extents->max.x, c.result.DevelopmentLengthMm);
    QCOMPARE(strip.front(), (Point{0, 0}));
    QCOMPARE(strip.back(), (Point{0, 0}));

    const Polyline outline = toPoints(developmentOutline(c.result));
    std::vector<Point> marks(outline.begin() + 2, outline.begin() + 27);
    for (const Point& mark : marks)
        QVERIFY2(holds(strip, mark), pointText(mark).constData());

    const std::vector<const Path*> lines = pathsOn(figure, kMarkLayer);
    QCOMPARE(lines.size(), std::size_t(25));
    for (const Path* line : lines) {
        QCOMPARE(line->points.size(), std::size_t(2));
        QCOMPARE(line->points[0].y, 0.0);
        QCOMPARE(line->points[0].x, line->points[1].x);
        QVERIFY2(std::find(marks.begin(), marks.end(), line->points[1]) != marks.end(),
                 pointText(line->points[1]).constData());
    }
}

void TestLayouts::templateLabelsAreTheReports_data() {
    addCalculations();
}

// Every number and input the template writes is the report's text: the 25 ordinates (the long side once, every
// other twice), the length, the step, the six inputs as typed, the date and the program's name.
void TestLayouts::templateLabelsAreTheReports() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const ReportLines report = BuildReportLines(texts, kProgramTitle, c.input, c.result, separator);
    const std::vector<std::string> written = textsOf(halfSegmentTemplate(c.result, c.info));
    const auto count = [&written](const std::string& text) { return std::count(written.begin(), written.end(), text); };

    // Report lines 14 to 26: the ordinates from the short side to the long side.
    for (int i = 0; i <= 12; ++i) {
        const std::string& ordinate = report[std::size_t(13 + 12 - i)];
        QCOMPARE(ordinate, FormatFixed(c.result.MarkingOrdinates[std::size_t(i)], 1, separator));
        if (std::count(report.begin() + 13, report.begin() + 26, ordinate) == 1)
            QCOMPARE(count(ordinate), i == 0 ? 1 : 2);
    }
    for (std::size_t line : {10, 11}) // the development length, the marking step
        QCOMPARE(count(report[line]), 1);
    for (std::size_t line = 3; line <= 8; ++line) // the six inputs as typed
        QCOMPARE(count(report[line]), 1);
    QCOMPARE(count(c.info.date), 1);
    QCOMPARE(count(c.info.program), 1);
    QCOMPARE(written.size(), std::size_t(25 + 2 + 6 + 2));
}

void TestLayouts::sheet_data() {
    addCalculations();
}

// The sheet is as long and as wide as the sheet label says; the two cut lines run one allowance apart and pass
// through their marking points: the upper half-segment's hanging from the upper edge with the long side in the
// middle, the lower one's standing on the lower edge with the long sides at the ends.
void TestLayouts::sheet() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure figure = sheetLayout(c.result, c.input, c.info);
    const ReportLines report = BuildReportLines(texts, kProgramTitle, c.input, c.result, separator);

    const std::vector<const Path*> sheet = pathsOn(figure, kMarkLayer);
    QCOMPARE(sheet.size(), std::size_t(1));
    const Extents size = extentsOf({sheet.front()->points}).value();
    QCOMPARE(size.min, (Point{0, 0}));
    const std::string label = "Лист " + FormatFixed(c.input.WallThicknessMm, 1, separator) + " x " +
                              FormatFixed(size.width(), 1, separator) + " x " +
                              FormatFixed(size.height(), 0, separator) + " мм";
    QCOMPARE(label, report[28]);
    QCOMPARE(textsOf(figure), std::vector<std::string>{report[28]});

    const std::vector<const Path*> cuts = pathsOn(figure, kCutLayer);
    QCOMPARE(cuts.size(), std::size_t(2));
    const Polyline& upper = cuts[0]->points;
    const Polyline& lower = cuts[1]->points;
    QCOMPARE(upper.size(), lower.size());
    const double scale = std::max({1.0, std::abs(c.result.LongSideMm), std::abs(c.result.ShortSideMm)});
    for (std::size_t i = 0; i < upper.size(); ++i) {
        QCOMPARE(upper[i].x, lower[i].x);
        QVERIFY2(std::abs(upper[i].y - lower[i].y - c.input.CutAllowanceMm) < 1e-12 * scale,
                 qPrintable(u"point %1: %2 apart"_s.arg(i).arg(upper[i].y - lower[i].y, 0, 'g', 17)));
    }

    const long double width = SheetWidthMm(c.input, c.result);
    const Polyline outline = toPoints(developmentOutline(c.result));
    const auto& h = c.result.MarkingOrdinates;
    for (int k = 0; k <= 24; ++k) {
        const double x = outline[k == 24 ? 2 : k == 0 ? 26 : std::size_t(26 - k)].x;
        const Point hanging{x, double(width - h[std::size_t(std::abs(k - 12))])};
        const Point standing{x, h[std::size_t(12 - std::abs(k - 12))]};
        QVERIFY2(holds(upper, hanging), pointText(hanging).constData());
        QVERIFY2(holds(lower, standing), pointText(standing).constData());
    }
}

// The default elbow's template strip holds, rounded to whole millimetres, the 28 points of the sent outline.
void TestLayouts::defaultTemplateHoldsTheSentOutline() {
    const Calculation c = calculate(kDefaultElbowTexts, ',');
    const Polyline strip = pathsOn(halfSegmentTemplate(c.result, c.info), kCutLayer).front()->points;
    Polyline rounded;
    for (const Point& p : strip)
        rounded.push_back({std::round(p.x), std::round(p.y)});
    for (const Point& vertex : segmentor::test::kDefaultOutlineVertices)
        QVERIFY2(holds(rounded, vertex), pointText(vertex).constData());
}

void TestLayouts::layoutsByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("layout"); // -1: no layout of that name
    QTest::newRow("template") << "template" << int(Layout::Template);
    QTest::newRow("sheet") << "sheet" << int(Layout::Sheet);
    QTest::newRow("both") << "both" << int(Layout::Both);
    QTest::newRow("assembly") << "assembly" << int(Layout::Assembly);
    QTest::newRow("a capital letter") << "Sheet" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestLayouts::layoutsByName() {
    QFETCH(QString, name);
    QFETCH(int, layout);
    const std::optional<Layout> found = layoutNamed(name.toStdString());
    QCOMPARE(found ? int(*found) : -1, layout);
    if (found) {
        QCOMPARE(layoutName(*found), name.toStdString());
        QVERIFY(layoutNamesText("|", "|").find(name.toStdString()) != std::string::npos);
    }
    QCOMPARE(layoutNamesText(", ", " or "), "template, sheet, both or assembly");
}

void TestLayouts::bothPutTheSheetUnderTheTemplate_data() {
    addCalculations();
}

// Both hold every path and label of the two, the template where it is drawn alone, the sheet moved under it with the
// gap between the sheet's highest letters and the template's lowest point, their left edges aligned.
void TestLayouts::bothPutTheSheetUnderTheTemplate() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure strip = layoutFigure(Layout::Template, c.result, c.input, c.info);
    const Figure sheet = layoutFigure(Layout::Sheet, c.result, c.input, c.info);
    const Figure both = layoutFigure(Layout::Both, c.result, c.input, c.info);
    QCOMPARE(both.paths.size(), strip.paths.size() + sheet.paths.size());
    QCOMPARE(both.labels.size(), strip.labels.size() + sheet.labels.size());
    const Figure moved{{both.paths.begin(), both.paths.begin() + qsizetype(sheet.paths.size())},
                       {both.labels.begin(), both.labels.begin() + qsizetype(sheet.labels.size())}};
    const Figure kept{{both.paths.begin() + qsizetype(sheet.paths.size()), both.paths.end()},
                      {both.labels.begin() + qsizetype(sheet.labels.size()), both.labels.end()}};
    QCOMPARE(textsOf(kept), textsOf(strip));
    QVERIFY(kept.paths.front().points == strip.paths.front().points);
    QCOMPARE(textsOf(moved), textsOf(sheet));
    const Extents stripExtents = *extentsOf(strip);
    const Extents sheetExtents = *extentsOf(sheet);
    const Extents movedExtents = *extentsOf(moved);
    QCOMPARE(movedExtents.min.x, stripExtents.min.x);
    QCOMPARE(movedExtents.width(), sheetExtents.width());
    QCOMPARE(movedExtents.height(), sheetExtents.height());
    double highest = movedExtents.max.y;
    for (const Label& label : moved.labels)
        highest = std::max(highest, label.at.y + label.heightMm);
    QVERIFY(std::abs(stripExtents.min.y - highest - kLayoutGapMm) < 1e-9);
}

namespace {

// The texts of an elbow of diameter D, bent at a radius of 1.5 D (at least 100 mm) by 90 degrees.
ElbowTexts pipeOf(int diameter) {
    return {std::to_string(diameter), "2", std::to_string(std::max(100, diameter * 3 / 2)), "90", "1", "3"};
}

constexpr int kDiameters[] = {10, 12, 15, 19, 20,  25,  27,  30,  34,  35,   40,   50,   60,
                              68, 69, 70, 80, 100, 150, 200, 300, 500, 1000, 1500, 2000, 3000};

// The labels of the marking lines: those that stand upright.
std::vector<const Label*> markingLabels(const Figure& figure) {
    std::vector<const Label*> labels;
    for (const Label& label : figure.labels)
        if (label.angleDeg == 90)
            labels.push_back(&label);
    return labels;
}

} // namespace

void TestLayouts::labelsNeverOverlap_data() {
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("layout");
    QTest::addColumn<DevelopedSurface>("surface"); // the inside's drawings carry its note
    for (const int diameter : kDiameters)
        for (const auto& [name, layout] : {std::pair{"template", Layout::Template}, std::pair{"sheet", Layout::Sheet},
                                           std::pair{"both", Layout::Both}})
            for (const DevelopedSurface surface : {DevelopedSurface::Outside, DevelopedSurface::Inside})
                QTest::addRow("D %d, %s, %s", diameter, name, surfaceName(surface).data())
                    << diameter << int(layout) << surface;
}

// No two labels of a drawing overlap, however small the pipe, with a surface's note or without, and none is smaller
// than 2.5 mm.
void TestLayouts::labelsNeverOverlap() {
    QFETCH(int, diameter);
    QFETCH(int, layout);
    QFETCH(DevelopedSurface, surface);
    const Calculation c = developedOn(calculate(pipeOf(diameter), ','), surface);
    const Figure figure = layoutFigure(Layout(layout), c.result, c.input, c.info);
    if (const auto overlap = segmentor::test::overlappingLabels(figure))
        QFAIL(qPrintable(QString::fromStdString("\"" + overlap->first + "\" overlaps \"" + overlap->second + "\"")));
    for (const Label& label : figure.labels)
        QVERIFY2(label.heightMm >= 2.5, label.text.c_str());
}

void TestLayouts::surfaceNoteIsWritten_data() {
    QTest::addColumn<ElbowTexts>("texts");
    QTest::addColumn<DevelopedSurface>("surface");
    QTest::addColumn<QString>("noteText");
    QTest::newRow("530 x 8, mean") << ElbowTexts{"530", "8", "750", "90", "3", "3"} << DevelopedSurface::Mean
                                   << u"Развертка по средней линии, Ø 522 мм"_s;
    QTest::newRow("159 x 4,5, inside") << ElbowTexts{"159", "4,5", "250", "90", "2", "3"} << DevelopedSurface::Inside
                                       << u"Развертка по внутреннему диаметру, Ø 150 мм"_s;
    QTest::newRow("D 10, inside") << pipeOf(10) << DevelopedSurface::Inside
                                  << u"Развертка по внутреннему диаметру, Ø 6 мм"_s;
}

// The template writes the note as the title block's line after the date and before the inputs, the block a line
// taller to hold it and everything above it where it was; the sheet writes it under its size, centred like it. Each
// drawing otherwise holds what it holds without a note.
void TestLayouts::surfaceNoteIsWritten() {
    QFETCH(ElbowTexts, texts);
    QFETCH(DevelopedSurface, surface);
    QFETCH(QString, noteText);
    const std::string note = noteText.toStdString();
    Calculation plain = developedOn(calculate(texts, ','), surface);
    const Calculation noted = plain;
    plain.info.surfaceNote.clear();
    QCOMPARE(noted.info.surfaceNote, note);

    const Figure withoutNote = halfSegmentTemplate(plain.result, plain.info);
    const Figure withNote = halfSegmentTemplate(noted.result, noted.info);
    std::vector<std::string> expected = textsOf(withoutNote);
    const auto date = std::find(expected.begin(), expected.end(), noted.info.date);
    QVERIFY(date != expected.end());
    QCOMPARE(*(date + 1), BuildReportLines(texts, kProgramTitle, noted.input, noted.result, ',')[3]);
    expected.insert(date + 1, note);
    QCOMPARE(textsOf(withNote), expected);
    // The labels up to the date stand where they stood; the note one line under the date, the inputs a line lower.
    const std::size_t noteAt = std::size_t(std::find(expected.begin(), expected.end(), note) - expected.begin());
    for (std::size_t i = 0; i < withNote.labels.size(); ++i) {
        const Label& label = withNote.labels[i];
        const Label& before = withoutNote.labels[i < noteAt ? i : i - 1];
        const double drop = i < noteAt ? 0 : 6;
        QVERIFY2(label.at == (Point{before.at.x, before.at.y - drop}), label.text.c_str());
    }
    const Extents block = *extentsOf({withNote.paths.back().points});
    const Extents plainBlock = *extentsOf({withoutNote.paths.back().points});
    QCOMPARE(block.max.y, plainBlock.max.y);
    QCOMPARE(block.height(), plainBlock.height() + 6);
    for (const Point& corner : labelBox(withNote.labels[noteAt])) {
        QVERIFY(corner.x > block.min.x && corner.x < block.max.x);
        QVERIFY(corner.y > block.min.y && corner.y < block.max.y);
    }

    const Figure sheet = sheetLayout(noted.result, noted.input, noted.info);
    const Figure plainSheet = sheetLayout(plain.result, plain.input, plain.info);
    QCOMPARE(sheet.labels.size(), std::size_t(2));
    QCOMPARE(plainSheet.labels.size(), std::size_t(1));
    const Label& size = sheet.labels.front();
    const Label& written = sheet.labels.back();
    QCOMPARE(size.text, plainSheet.labels.front().text);
    QCOMPARE(written.text, note);
    QCOMPARE(written.layer, std::string(kTextLayer));
    QCOMPARE(written.align, Label::Align::Centre);
    QCOMPARE(written.at, (Point{size.at.x, size.at.y - 6}));
}

void TestLayouts::markingLabelsLieInsideTheStrip_data() {
    QTest::addColumn<int>("diameter");
    for (const int diameter : {35, 50, 68, 100, 1000, 3000})
        QTest::addRow("D %d", diameter) << diameter;
}

// Where the labels stand beside their lines, every one lies between the strip's ends, the first line's too.
void TestLayouts::markingLabelsLieInsideTheStrip() {
    QFETCH(int, diameter);
    const Calculation c = calculate(pipeOf(diameter), ',');
    const Figure figure = halfSegmentTemplate(c.result, c.info);
    const std::vector<const Label*> labels = markingLabels(figure);
    QCOMPARE(labels.size(), std::size_t(25));
    for (const Label* label : labels) {
        for (const Point& corner : labelBox(*label)) {
            QVERIFY2(corner.x >= 0 && corner.x <= c.result.DevelopmentLengthMm, label->text.c_str());
            QVERIFY2(corner.y > 0, label->text.c_str());
        }
    }
}

void TestLayouts::closeLinesHaveTheirLabelsOnLeaders_data() {
    QTest::addColumn<int>("diameter");
    for (const int diameter : {10, 20, 30})
        QTest::addRow("D %d", diameter) << diameter;
}

// Where the marking lines stand closer than a label is wide, each label hangs under the strip on a leader that starts
// at the foot of its line and ends at the label.
void TestLayouts::closeLinesHaveTheirLabelsOnLeaders() {
    QFETCH(int, diameter);
    const Calculation c = calculate(pipeOf(diameter), ',');
    const Figure figure = halfSegmentTemplate(c.result, c.info);
    const ReportLines report = BuildReportLines(c.info.inputs, kProgramTitle, ElbowInput{}, c.result, ',');
    const std::vector<const Path*> lines = pathsOn(figure, kMarkLayer);
    std::vector<const Path*> leaders;
    for (const Path* path : pathsOn(figure, kTextLayer))
        if (path->points.size() == 4)
            leaders.push_back(path);
    const std::vector<const Label*> labels = markingLabels(figure);
    QCOMPARE(lines.size(), std::size_t(25));
    QCOMPARE(leaders.size(), std::size_t(25));
    QCOMPARE(labels.size(), std::size_t(25));
    for (std::size_t k = 0; k < 25; ++k) {
        QCOMPARE(leaders[k]->points.front(), lines[k]->points.front());
        const Box box = labelBox(*labels[k]);
        const Point end = leaders[k]->points.back();
        QVERIFY(std::abs(end.y - std::max({box[0].y, box[1].y, box[2].y, box[3].y})) < 1e-9);
        QVERIFY(std::abs(end.x - (box[0].x + box[2].x) / 2) < 1e-9);
        QVERIFY(box[1].y < 0);
        // Line k from the strip's left end carries ordinate |k - 12|.
        QCOMPARE(labels[k]->text, report[std::size_t(13 + 12 - std::abs(int(k) - 12))]);
    }
}

namespace {

// The elbows whose assembled view the tests draw: the default, standard pipes of three full segments, bends of 60 and
// 30 degrees, one without full segments, the default with a decimal full stop, the tightest bend, short pieces, a
// bend of nearly a half turn, and a slight bend whose pieces are a few millimetres long, far shorter than their
// labels.
void addAssemblies() {
    QTest::addColumn<ElbowTexts>("texts");
    QTest::addColumn<char>("separator");
    QTest::newRow("default") << kDefaultElbowTexts << ',';
    QTest::newRow("159 x 4,5") << ElbowTexts{"159", "4,5", "240", "90", "3", "3"} << ',';
    QTest::newRow("530 x 8") << ElbowTexts{"530", "8", "800", "90", "3", "3"} << ',';
    QTest::newRow("60 degrees") << ElbowTexts{"100", "1", "1000", "60", "2", "3"} << ',';
    QTest::newRow("30 degrees") << ElbowTexts{"219", "6", "330", "30", "1", "3"} << ',';
    QTest::newRow("no full segment") << ElbowTexts{"100", "1", "500", "30", "0", "3"} << ',';
    QTest::newRow("full stop") << kDefaultElbowTexts << '.';
    QTest::newRow("radius of half the diameter") << ElbowTexts{"100", "1", "50", "90", "1", "3"} << ',';
    QTest::newRow("short pieces") << ElbowTexts{"100", "1", "150", "90", "8", "3"} << ',';
    QTest::newRow("a wide bend") << ElbowTexts{"100", "1", "1000", "170", "3", "3"} << ',';
    QTest::newRow("pieces a few millimetres long") << ElbowTexts{"100", "1", "150", "5", "3", "3"} << ',';
}

double directionDeg(const Point& from, const Point& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265358979323846;
}

} // namespace

void TestLayouts::assemblyPieces_data() {
    addAssemblies();
}

// The view cuts n + 2 closed quadrilaterals, each the core's piece in the drawing's precision, neighbours sharing
// their weld, and each weld turned by A / (n + 1) from the one before.
void TestLayouts::assemblyPieces() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure figure = layoutFigure(Layout::Assembly, c.result, c.input, c.info);
    const std::vector<const Path*> outlines = pathsOn(figure, kCutLayer);
    QCOMPARE(qsizetype(outlines.size()), qsizetype(c.input.FullSegmentCount) + 2);
    const std::vector<AssemblyPiece> pieces = sideView(c.input, c.result);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const Polyline& outline = outlines[i]->points;
        QCOMPARE(outline.size(), std::size_t(5));
        QCOMPARE(outline.front(), outline.back());
        for (std::size_t k = 0; k < 4; ++k)
            QCOMPARE(outline[k], (Point{double(pieces[i][k].x), double(pieces[i][k].y)}));
    }
    const double turn = double(turnPerWeldDeg(c.input));
    QVERIFY(std::abs(turn - std::stod(texts[3]) / (c.input.FullSegmentCount + 1)) < 1e-9);
    for (std::size_t i = 1; i + 1 < outlines.size(); ++i) {
        const Polyline& before = outlines[i - 1]->points;
        const Polyline& piece = outlines[i]->points;
        QCOMPARE(piece[0], before[3]);
        QCOMPARE(piece[1], before[2]);
        const double turned = directionDeg(piece[3], piece[2]) - directionDeg(piece[0], piece[1]);
        QVERIFY2(std::abs(turned - turn) < 1e-9, qPrintable(QString::number(turned, 'g', 17)));
    }
}

void TestLayouts::assemblyDimensions_data() {
    addAssemblies();
}

// The view writes the bend radius, the angle, the distance from the end tangents' meeting point to an end, and the
// outside and inside lengths of an end half-segment and of a full segment (where there is one), each the core's
// number with one decimal in the drawing's separator, besides the title block.
void TestLayouts::assemblyDimensions() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure figure = layoutFigure(Layout::Assembly, c.result, c.input, c.info);
    const auto fixed = [separator](long double value) { return FormatFixed(value, 1, separator); };
    const auto lengths = [&fixed](const PieceLengths& piece) {
        return fixed(piece.outsideMm) + " / " + fixed(piece.insideMm);
    };
    std::vector<std::string> expected{"R = " + fixed(c.input.BendRadiusMm), fixed(c.input.BendAngleDeg) + "°",
                                      "Концевой: " + lengths(endPieceLengths(c.input, c.result))};
    if (c.input.FullSegmentCount > 0)
        expected.push_back("Полный сегмент: " + lengths(fullSegmentLengths(c.input, c.result)));
    expected.push_back("Центр — торец = " + fixed(centreToEndMm(c.input)));
    const ReportLines report = BuildReportLines(texts, kProgramTitle, c.input, c.result, separator);
    expected.push_back(kProgramTitle);
    expected.push_back(c.info.date);
    expected.insert(expected.end(), report.begin() + 3, report.begin() + 9);
    QCOMPARE(textsOf(figure), expected);
    if (texts == kDefaultElbowTexts && separator == ',')
        QCOMPARE(std::vector(expected.begin(), expected.begin() + 5),
                 (std::vector<std::string>{"R = 1000,0", "90,0°", "Концевой: 434,9 / 393,5",
                                           "Полный сегмент: 869,8 / 787,0", "Центр — торец = 1000,0"}));
}

void TestLayouts::assemblyLabelsNeverOverlap_data() {
    addAssemblies();
}

// No two labels of the view overlap, and none is smaller than the sheets' 3.5 mm.
void TestLayouts::assemblyLabelsNeverOverlap() {
    QFETCH(ElbowTexts, texts);
    QFETCH(char, separator);
    const Calculation c = calculate(texts, separator);
    const Figure figure = layoutFigure(Layout::Assembly, c.result, c.input, c.info);
    if (const auto overlap = segmentor::test::overlappingLabels(figure))
        QFAIL(qPrintable(QString::fromStdString("\"" + overlap->first + "\" overlaps \"" + overlap->second + "\"")));
    for (const Label& label : figure.labels)
        QVERIFY2(label.heightMm >= 3.5, label.text.c_str());
}

void TestLayouts::assemblyRefused_data() {
    QTest::addColumn<ElbowTexts>("texts");
    QTest::addColumn<QString>("message");
    QTest::newRow("a half turn") << ElbowTexts{"100", "1", "1000", "180", "1", "3"}
                                 << u"Сборка отвода невозможна: угол поворота должен быть меньше 180°"_s;
    QTest::newRow("radius below half the diameter")
        << ElbowTexts{"100", "1", "40", "90", "1", "3"}
        << u"Сборка отвода невозможна: радиус поворота должен быть не меньше половины диаметра"_s;
}

// An elbow that cannot be assembled is refused with the core's message.
void TestLayouts::assemblyRefused() {
    QFETCH(ElbowTexts, texts);
    QFETCH(QString, message);
    const Calculation c = calculate(texts, ',');
    try {
        layoutFigure(Layout::Assembly, c.result, c.input, c.info);
        QFAIL("drawn");
    } catch (const CalcError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

QTEST_APPLESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
