// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/document.h"
#include "print/painting.h"
#include "print/words.h"
#include "print/writers.h"

#include "output/layouts.h"
#include "segmentor/version.h"

#include <QBuffer>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace segmentor::print {

namespace {

using output::Figure;
using output::Label;

constexpr double kCutPenMm = 0.35;
constexpr double kMarkPenMm = 0.18;
constexpr double kFooterTextMm = 2.5;
constexpr double kBarMm = 100;
constexpr double kBarHeightMm = 3;
constexpr double kLegendMm = 2;
constexpr double kLegendGapMm = 2;
constexpr double kMarkRadiusMm = 3;
constexpr double kThinnestScale = 0.25;
QPen layerPen(const std::string& layer, double scale) {
    if (layer == output::kMarkLayer)
        return penOf(kMarkPenMm / scale, Qt::SolidLine, QColor(64, 64, 64));
    return penOf(kCutPenMm / scale);
}

QPolygonF polygonOf(const output::Polyline& points) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const auto& point : points)
        polygon << QPointF(point.x, point.y);
    return polygon;
}

// Paints the figure through `toPaper` (drawing millimetres to paper millimetres, enlarging `scale` times). The
// letters shrink with the drawing; the pens keep their widths on paper down to 1:4 and thin out only below it, so
// that a reduced drawing is not a black blot.
void paintFigure(QPainter& painter, const Figure& figure, const QTransform& toPaper, double scale) {
    painter.save();
    painter.setTransform(toPaper, true);
    painter.setBrush(Qt::NoBrush);
    for (const auto& path : figure.paths) {
        painter.setPen(layerPen(path.layer, std::max(scale, kThinnestScale)));
        painter.drawPolyline(polygonOf(path.points));
    }
    painter.restore();
    painter.setPen(penOf(kThinPenMm));
    for (const auto& label : figure.labels) {
        writeText(painter, toPaper.map(QPointF(label.at.x, label.at.y)), QString::fromStdString(label.text),
                  label.heightMm * scale, label.align, label.angleDeg);
    }
}

// Drawing millimetres (y up) in the rectangle `source` to paper millimetres (y down) in `target`, `scale` times.
QTransform drawingToPaper(const QRectF& source, QPointF targetTopLeft, double scale) {
    return QTransform(scale, 0, 0, -scale, targetTopLeft.x() - scale * source.left(),
                      targetTopLeft.y() + scale * source.bottom());
}

// The 100 mm bar, its ends numbered, and the page label at the right of the footer.
void paintFooter(QPainter& painter, const Tiling& tiling, const QString& label) {
    const QRectF area = tiling.drawingArea();
    const QRectF bar(area.left(), area.bottom() + 3, kBarMm, kBarHeightMm);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int cell = 0; cell < 10; cell += 2)
        painter.drawRect(QRectF(bar.left() + cell * kBarMm / 10, bar.top(), kBarMm / 10, bar.height()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(penOf(kThinPenMm));
    painter.drawRect(bar);
    const double base = bar.bottom() + 1 + kFooterTextMm;
    const QString zero = QStringLiteral("0");
    const QString end = QString::fromUtf8(words::kBarEnd);
    writeText(painter, QPointF(bar.left(), base), zero, kFooterTextMm, Label::Align::Left);
    writeText(painter, QPointF(bar.right(), base), end, kFooterTextMm, Label::Align::Right);
    // The legend between the numbered ends, in letters 2 mm tall or as small as it needs to fit there.
    const double left = bar.left() + textWidthMm(zero, kFooterTextMm) + kLegendGapMm;
    const double right = bar.right() - textWidthMm(end, kFooterTextMm) - kLegendGapMm;
    const QString legend = QString::fromUtf8(words::kBarLegend);
    const double height = std::min(kLegendMm, kLegendMm * (right - left) / textWidthMm(legend, kLegendMm));
    writeText(painter, QPointF((left + right) / 2, base), legend, height, Label::Align::Centre);
    writeText(painter, QPointF(area.right(), base), label, 3.5, Label::Align::Right);
}

QPointF rotated(QPointF point, double angleDeg) {
    const double angle = angleDeg * std::numbers::pi / 180;
    return QPointF(point.x() * std::cos(angle) - point.y() * std::sin(angle),
                   point.x() * std::sin(angle) + point.y() * std::cos(angle));
}

// A box of a label's letters `width` long, in drawing millimetres: from a quarter of their height below the base
// line to their top, turned about the anchor.
output::Polyline letterBox(const Label& label, double width) {
    const double start = alignShift(label.align, width);
    const QPointF anchor(label.at.x, label.at.y);
    output::Polyline box;
    for (const QPointF corner : {QPointF(start, -label.heightMm / 4), QPointF(start + width, -label.heightMm / 4),
                                 QPointF(start, label.heightMm), QPointF(start + width, label.heightMm)}) {
        const QPointF p = anchor + rotated(corner, label.angleDeg);
        box.push_back({p.x(), p.y()});
    }
    return box;
}

// The box of a label's letters as the face paints them.
output::Polyline paintedBox(const Label& label) {
    return letterBox(label, textWidthMm(QString::fromStdString(label.text), label.heightMm));
}

// The room that the overlaps' marks leave a label, the same whatever face a system has (so that the pages of both
// systems draw the same marks): its box as every output lays labels out (output::labelBox), as long as letters of
// 0.85 of their height each, wider than the faces the drawings name run on average.
constexpr double kKeptLetterWidth = 0.85;
output::Polyline keptBox(const Label& label) {
    return letterBox(label, output::textWidthMm(label) * kKeptLetterWidth / output::kLetterWidthPerHeight);
}

// How far the marks keep from a label's box.
constexpr double kLabelClearanceMm = 1;

bool meets(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// The parts of the line from `from` to `to` (one coordinate of the two fixed) that keep kLabelClearanceMm from
// every box.
std::vector<QLineF> linesAround(QPointF from, QPointF to, const std::vector<QRectF>& boxes) {
    const bool vertical = from.x() == to.x();
    std::vector<std::pair<double, double>> gaps; // along the line
    for (const QRectF& box : boxes) {
        const QRectF kept = box.adjusted(-kLabelClearanceMm, -kLabelClearanceMm, kLabelClearanceMm, kLabelClearanceMm);
        const double across = vertical ? from.x() : from.y();
        if (vertical ? across > kept.left() && across < kept.right() : across > kept.top() && across < kept.bottom())
            gaps.push_back(vertical ? std::pair{kept.top(), kept.bottom()} : std::pair{kept.left(), kept.right()});
    }
    std::sort(gaps.begin(), gaps.end());
    const auto point = [&](double along) { return vertical ? QPointF(from.x(), along) : QPointF(along, from.y()); };
    const double end = vertical ? to.y() : to.x();
    double start = vertical ? from.y() : from.x();
    std::vector<QLineF> parts;
    for (const auto& [gapFrom, gapTo] : gaps) {
        if (gapFrom > start)
            parts.emplace_back(point(start), point(std::min(gapFrom, end)));
        start = std::max(start, gapTo);
        if (start >= end)
            break;
    }
    if (start < end)
        parts.emplace_back(point(start), point(end));
    return parts;
}

// The centre of the cross nearest to `wanted` along the line through `wanted` (along y when `vertical`) within
// [low, high] whose circle and arms keep kLabelClearanceMm from every box; none where no place is clear.
std::optional<QPointF> clearCross(QPointF wanted, bool vertical, double low, double high,
                                  const std::vector<QRectF>& boxes) {
    constexpr double kStepMm = 0.5;
    const double reach = 2 * kMarkRadiusMm + kLabelClearanceMm;
    const double start = vertical ? wanted.y() : wanted.x();
    for (double offset = 0; offset <= high - low; offset += kStepMm) {
        for (const double along : {start + offset, start - offset}) {
            if (along < low || along > high)
                continue;
            const QPointF at = vertical ? QPointF(wanted.x(), along) : QPointF(along, wanted.y());
            const QRectF cross(at - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
            if (std::none_of(boxes.begin(), boxes.end(), [&](const QRectF& box) { return meets(cross, box); }))
                return at;
        }
    }
    return std::nullopt;
}

// A cross in a circle, at the same point of the drawing on both pages of an overlap.
void paintAlignmentMark(QPainter& painter, QPointF at) {
    painter.drawEllipse(at, kMarkRadiusMm, kMarkRadiusMm);
    painter.drawLine(at - QPointF(2 * kMarkRadiusMm, 0), at + QPointF(2 * kMarkRadiusMm, 0));
    painter.drawLine(at - QPointF(0, 2 * kMarkRadiusMm), at + QPointF(0, 2 * kMarkRadiusMm));
}

void paintOverlaps(QPainter& painter, const OverlapMarks& marks) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(penOf(kThinPenMm));
    for (const QPointF& cross : marks.crosses)
        paintAlignmentMark(painter, cross);
    painter.setPen(penOf(kThinPenMm, Qt::DashLine));
    for (const QLineF& line : marks.trimLines)
        painter.drawLine(line);
    painter.setPen(penOf(kThinPenMm));
}

} // namespace

std::vector<QRectF> labelBoxesOnTile(const Figure& figure, const Tiling& tiling, int column, int row) {
    const QTransform toPaper = drawingToPaper(tiling.tile(column, row), tiling.drawingArea().topLeft(), 1);
    std::vector<QRectF> boxes;
    for (const auto& label : figure.labels)
        boxes.push_back(toPaper.map(polygonOf(keptBox(label))).boundingRect());
    return boxes;
}

OverlapMarks overlapMarks(const Figure& figure, const Tiling& tiling, int column, int row) {
    const QRectF area = tiling.drawingArea();
    const double overlap = tiling.overlapMm;
    const std::vector<QRectF> boxes = labelBoxesOnTile(figure, tiling, column, row);
    OverlapMarks marks;
    const auto markAcross = [&](bool vertical, double at) {
        const double low = vertical ? area.top() : area.left();
        const double length = vertical ? area.height() : area.width();
        const double margin = 2 * kMarkRadiusMm;
        for (int third = 0; third < 3; ++third) {
            const double wanted = low + (third + 1) * length / 4;
            const double from = std::max(low + third * length / 3, low + margin);
            const double to = std::min(low + (third + 1) * length / 3, low + length - margin);
            const std::optional<QPointF> cross =
                clearCross(vertical ? QPointF(at, wanted) : QPointF(wanted, at), vertical, from, to, boxes);
            if (cross)
                marks.crosses.push_back(*cross);
        }
    };
    const auto edge = [&](bool vertical, double at) {
        const std::vector<QLineF> parts = vertical ? linesAround({at, area.top()}, {at, area.bottom()}, boxes)
                                                   : linesAround({area.left(), at}, {area.right(), at}, boxes);
        marks.trimLines.insert(marks.trimLines.end(), parts.begin(), parts.end());
    };
    if (column + 1 < tiling.columns) {
        markAcross(true, area.right() - overlap / 2);
        edge(true, area.right() - overlap);
    }
    if (column > 0) {
        markAcross(true, area.left() + overlap / 2);
        edge(true, area.left() + overlap);
    }
    if (row + 1 < tiling.rows) {
        markAcross(false, area.bottom() - overlap / 2);
        edge(false, area.bottom() - overlap);
    }
    if (row > 0) {
        markAcross(false, area.top() + overlap / 2);
        edge(false, area.top() + overlap);
    }
    return marks;
}

namespace {

void paintTile(QPainter& painter, const Document& document, const Tiling& tiling, int column, int row) {
    const QRectF area = tiling.drawingArea();
    painter.setPen(penOf(kThinPenMm, Qt::SolidLine, Qt::gray));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.save();
    painter.setClipRect(area);
    paintFigure(painter, document.figure, drawingToPaper(tiling.tile(column, row), area.topLeft(), 1), 1);
    paintOverlaps(painter, overlapMarks(document.figure, tiling, column, row));
    painter.restore();
    paintFooter(painter, tiling, pageLabel(column, row, tiling.columns, tiling.rows));
}

// The first lines of the first page's text, above the document's: the surface's note, the overview's scale and a
// PDF file's note.
std::vector<QString> overviewHeadings(const Document& document, double scale, bool pdf) {
    QLocale locale(QLocale::Russian);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    std::vector<QString> lines;
    if (!document.surfaceNote.empty())
        lines.push_back(QString::fromStdString(document.surfaceNote));
    lines.push_back(QString::fromUtf8(words::kOverview).arg(locale.toString(1 / scale, 'f', 1)));
    if (pdf)
        lines.push_back(QString::fromUtf8(words::kPdfNote));
    return lines;
}

// The first page: the whole drawing reduced to fit with the tiles outlined and named, and the lines beside it
// (landscape) or below it (portrait).
void paintOverview(QPainter& painter, const Document& document, const Tiling& tiling, bool pdf) {
    const QRectF area = tiling.drawingArea();
    const bool landscape = tiling.orientation == QPageLayout::Landscape;
    const double gap = 6;
    const QRectF picture = landscape ? QRectF(area.topLeft(), QSizeF(area.width() * 0.6, area.height()))
                                     : QRectF(area.topLeft(), QSizeF(area.width(), area.height() * 0.5));
    const QRectF text =
        landscape ? QRectF(picture.right() + gap, area.top(), area.right() - picture.right() - gap, area.height())
                  : QRectF(area.left(), picture.bottom() + gap, area.width(), area.bottom() - picture.bottom() - gap);
    const QRectF covered = tiling.covered;
    const double scale = std::min({picture.width() / covered.width(), picture.height() / covered.height(), 1.0});
    const QPointF topLeft = picture.center() - QPointF(covered.width(), covered.height()) * scale / 2;
    const QTransform toPaper = drawingToPaper(covered, topLeft, scale);
    paintFigure(painter, document.figure, toPaper, scale);
    painter.setPen(penOf(kThinPenMm, Qt::DashLine, QColor(0, 0, 160)));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < tiling.rows; ++row) {
        for (int column = 0; column < tiling.columns; ++column) {
            const QRectF tile = toPaper.mapRect(tiling.tile(column, row));
            painter.drawRect(tile);
            writeText(painter, tile.center(), tileName(column, row), 3, Label::Align::Centre);
        }
    }
    painter.setPen(penOf(kThinPenMm));
    double base = text.top();
    for (const QString& heading : overviewHeadings(document, scale, pdf)) {
        base += 4;
        writeText(painter, QPointF(text.left(), base), heading, 2.5, Label::Align::Left);
    }
    const double pitch = std::min(4.5, (text.bottom() - base) / std::max<double>(document.lines.size() + 1, 1));
    base += pitch;
    for (const auto& line : document.lines) {
        base += pitch;
        writeText(painter, QPointF(text.left(), base), QString::fromStdString(line), pitch * 0.6, Label::Align::Left);
    }
    paintFooter(painter, tiling, QString::fromUtf8(words::kOverviewFooter).arg(tiling.columns).arg(tiling.rows));
}

// The page of the assembled elbow: the view in the drawing area, reduced to fit it at a scale of 1 : k with k of one
// decimal, centred, the scale in the footer.
void paintAssemblyPage(QPainter& painter, const Figure& figure, const Tiling& tiling) {
    const QRectF area = tiling.drawingArea();
    const QRectF drawn = drawnExtents(figure);
    const double fit = std::min({area.width() / drawn.width(), area.height() / drawn.height(), 1.0});
    const double reduction = std::ceil(10 / fit - 1e-9) / 10;
    const double scale = 1 / reduction;
    const QPointF topLeft = area.center() - QPointF(drawn.width(), drawn.height()) * scale / 2;
    paintFigure(painter, figure, drawingToPaper(drawn, topLeft, scale), scale);
    QLocale locale(QLocale::Russian);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    paintFooter(painter, tiling, QString::fromUtf8(words::kAssemblyScale).arg(locale.toString(reduction, 'f', 1)));
}

} // namespace

QRectF drawnExtents(const Figure& figure) {
    std::vector<output::Polyline> outlines; // the paths, and the box of each label's letters
    for (const auto& path : figure.paths)
        outlines.push_back(path.points);
    for (const auto& label : figure.labels)
        outlines.push_back(paintedBox(label));
    const std::optional<output::Extents> extents = output::extentsOf(outlines);
    return extents ? QRectF(extents->min.x, extents->min.y, extents->width(), extents->height()) : QRectF();
}

namespace {

// The pages of the document; a PDF file's first page has its note.
Tiling paintPages(QPagedPaintDevice& device, const Document& document, const PrintOptions& options,
                  const PrinterCorrection& correction, bool pdf) {
    const Tiling tiling = tileDrawing(drawnExtents(document.figure), options, correction);
    setUpPages(device, tiling.pageSize, tiling.orientation);
    QPainter painter(&device);
    paintInMillimetres(painter, device, tiling.enlarged);
    if (document.assembly) {
        paintAssemblyPage(painter, *document.assembly, tiling);
        device.newPage();
    }
    paintOverview(painter, document, tiling, pdf);
    for (int row = 0; row < tiling.rows; ++row) {
        for (int column = 0; column < tiling.columns; ++column) {
            device.newPage();
            paintTile(painter, document, tiling, column, row);
        }
    }
    return tiling;
}

} // namespace

int pageCountOf(const Document& document, const Tiling& tiling) {
    return (document.assembly ? 2 : 1) + tiling.pageCount();
}

Tiling paintDocument(QPagedPaintDevice& device, const Document& document, const PrintOptions& options,
                     const PrinterCorrection& correction) {
    return paintPages(device, document, options, correction, false);
}

QByteArray pdfOf(const Document& document, const PrintOptions& options, const QString& title) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QString::fromUtf8(kProgramTitle));
        paintPages(writer, document, options, {}, true);
    }
    return buffer.data();
}

void writePdf(const QString& path, const Document& document, const PrintOptions& options, const QString& title) {
    writeDocument(*writerNamed("pdf"), path, document, options, title);
}

Figure markedDrawing(const std::vector<output::Polyline>& polylines, const QLocale& locale) {
    Figure figure;
    for (const auto& polyline : polylines) {
        figure.paths.push_back({output::kCutLayer, polyline});
        if (polyline.empty())
            continue;
        const double base =
            std::min_element(polyline.begin(), polyline.end(), [](auto a, auto b) { return a.y < b.y; })->y;
        std::vector<output::Mark> marks;
        for (const auto& vertex : polyline) {
            const double height = vertex.y - base;
            if (height <= 0)
                continue;
            const bool whole = height == std::round(height);
            marks.push_back({vertex, locale.toString(height, 'f', whole ? 0 : 1).toStdString()});
        }
        output::addMarkingLines(figure, base, std::move(marks), 2.5, 5);
    }
    return figure;
}

} // namespace segmentor::print
