// SPDX-License-Identifier: GPL-3.0-or-later
// The two schemes under the section window's labels and the cutting layout.

#include "schemes.h"
#include "drawing.h"
#include "pictures.h"

#include <QFont>
#include <QPolygonF>

#include <cmath>

namespace drawpictures {

// ------------------------------------------------------------------------------------------------------------
// Development scheme

double devTickX(int tick) {
    return pixel(kDevTick0X + kDevTickStep * tick);
}

namespace {

// Depth of the curve under position t (in ticks, 0 .. 24), deepest under tick 12.
double devCurveY(double t) {
    return kDevCurveEndY + kDevCurveDepth * developmentTrough(t / 24.0);
}

} // namespace

QImage drawDevelopment() {
    QImage image = newPicture(kDevWidth, kDevHeight, kPaper);
    QPainter painter(&image);
    beginPainting(painter);
    painter.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

    const double left = devTickX(0);
    const double centre = devTickX(12);
    const double right = devTickX(kDevTicks - 1);
    const double edgeY = pixel(kDevEdgeY);

    // The straight edge.
    painter.drawLine(QPointF(left, edgeY), QPointF(right, edgeY));

    // The smooth curve through the lower ends of the ordinates.
    QPolygonF curve;
    for (int k = 0; k <= kDevCurveSteps; ++k) {
        const double t = 24.0 * k / kDevCurveSteps;
        const double x = left + (right - left) * t / 24.0;
        curve << QPointF(x, devCurveY(t));
    }
    painter.drawPolyline(curve);

    // Extension marks above the edge and the ordinates below it, one line per tick. Four of them run on to bound
    // the dimension lines: the ends to the bottom line, the centre to the middle line, tick 1 to the step line.
    for (int tick = 0; tick < kDevTicks; ++tick) {
        double bottom = devCurveY(tick);
        if (tick == 0 || tick == kDevTicks - 1)
            bottom = kDevFullDimY + kDevOverrun;
        else if (tick == 12)
            bottom = kDevHalfDimY + kDevOverrun;
        else if (tick == 1)
            bottom = kDevStepDimY + kDevOverrun;
        painter.drawLine(QPointF(devTickX(tick), kDevMarkTopY), QPointF(devTickX(tick), bottom));
    }

    // The three dimension lines, all from the left end.
    const double stepY = pixel(kDevStepDimY);
    dimensionLine(painter, QPointF(left, stepY), QPointF(devTickX(1), stepY), kDevArrowLength, kDevArrowHalfWidth);
    painter.drawLine(QPointF(devTickX(1), stepY), QPointF(kDevStepLeaderX, stepY));
    const double halfY = pixel(kDevHalfDimY);
    dimensionLine(painter, QPointF(left, halfY), QPointF(centre, halfY), kDevArrowLength, kDevArrowHalfWidth);
    const double fullY = pixel(kDevFullDimY);
    dimensionLine(painter, QPointF(left, fullY), QPointF(right, fullY), kDevArrowLength, kDevArrowHalfWidth);
    return image;
}

// ------------------------------------------------------------------------------------------------------------
// Half-segment scheme, 282 x 233. Shown unscaled in Image3; its labels, in picture pixels: long side Label40 at
// (-8, 96), axis side Label44 at (88, 112), short side Label42 at (256, 136), width Label41 at (120, 208), all 13
// high and about 27 wide with a value; the title Label9 at (88, 8), 184 x 13. The corners of the outline sit on pixel
// centres, so that its straight sides stay sharp.

namespace {

constexpr int kHsWidth = 282;
constexpr int kHsHeight = 233;
constexpr double kHsLeftX = 36.5;        // the tall left side
constexpr double kHsRightX = 240.5;      // the short right side
constexpr double kHsTopLeftY = 10.5;     // top of the left side, where the slanted edge starts
constexpr double kHsTopRightY = 90.5;    // top of the right side, where the slanted edge ends
constexpr double kHsBottomY = 195.5;     // the bottom side
constexpr double kHsOutlineWidth = 3.0;  // pen of the outline
constexpr double kHsLeftDimX = 24.0;     // dimension line of the left side; its label just left of it
constexpr double kHsAxisDimGap = 11.0;   // the axis dimension line stands this far left of the axis; label left of it
constexpr double kHsRightDimX = 266.0;   // dimension line of the right side; its label lies on it
constexpr double kHsBottomDimY = 225.0;  // dimension line of the width; its label above its middle
constexpr double kHsAxisTopY = 32.0;     // the dash-dot axis runs from here ...
constexpr double kHsAxisBottomY = 208.0; // ... to here
constexpr double kHsExtensionGap = 2.0;  // gap between the outline and an extension line
constexpr double kHsOverrun = 4.0;       // how far an extension line runs on past its dimension line
constexpr double kHsArrowLength = 8.0;
constexpr double kHsArrowHalfWidth = 2.5;

double hsSlantY(double x) {
    return kHsTopLeftY + (kHsTopRightY - kHsTopLeftY) * (x - kHsLeftX) / (kHsRightX - kHsLeftX);
}

} // namespace

QImage drawHalfSegment() {
    QImage image = newPicture(kHsWidth, kHsHeight, kPaper);
    QPainter painter(&image);
    beginPainting(painter);

    const double half = kHsOutlineWidth / 2.0;
    const double axisX = pixel((kHsLeftX + kHsRightX) / 2.0);

    // The outline: tall left side, bottom, short right side, slanted top edge.
    painter.setPen(QPen(kInk, kHsOutlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolygon(QPolygonF{QPointF(kHsLeftX, kHsTopLeftY), QPointF(kHsLeftX, kHsBottomY),
                                  QPointF(kHsRightX, kHsBottomY), QPointF(kHsRightX, kHsTopRightY)});

    // The axis, dash-dot.
    QPen axisPen(kInk, 1.0, Qt::CustomDashLine, Qt::FlatCap);
    axisPen.setDashPattern({14.0, 3.0, 2.0, 3.0});
    painter.setPen(axisPen);
    painter.drawLine(QPointF(axisX, kHsAxisTopY), QPointF(axisX, kHsAxisBottomY));

    painter.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));

    // Left side: extension lines from both ends of the side, then the dimension line.
    const double leftDimX = pixel(kHsLeftDimX);
    const double outerLeft = kHsLeftX - half - kHsExtensionGap;
    for (double y : {kHsTopLeftY, kHsBottomY})
        painter.drawLine(QPointF(outerLeft, pixel(y)), QPointF(leftDimX - kHsOverrun, pixel(y)));
    dimensionLine(painter, QPointF(leftDimX, pixel(kHsTopLeftY)), QPointF(leftDimX, pixel(kHsBottomY)), kHsArrowLength,
                  kHsArrowHalfWidth);

    // The side on the axis: inside the figure, from the bottom up to the slanted edge.
    const double axisDimX = pixel(axisX - kHsAxisDimGap);
    const double slope = (kHsTopRightY - kHsTopLeftY) / (kHsRightX - kHsLeftX);
    const double slantInner = half * std::sqrt(1.0 + slope * slope);
    dimensionLine(painter, QPointF(axisDimX, hsSlantY(axisDimX) + slantInner), QPointF(axisDimX, kHsBottomY - half),
                  kHsArrowLength, kHsArrowHalfWidth);

    // Right side.
    const double rightDimX = pixel(kHsRightDimX);
    const double outerRight = kHsRightX + half + kHsExtensionGap;
    for (double y : {kHsTopRightY, kHsBottomY})
        painter.drawLine(QPointF(outerRight, pixel(y)), QPointF(rightDimX + kHsOverrun, pixel(y)));
    dimensionLine(painter, QPointF(rightDimX, pixel(kHsTopRightY)), QPointF(rightDimX, pixel(kHsBottomY)),
                  kHsArrowLength, kHsArrowHalfWidth);

    // Width, below the figure.
    const double bottomDimY = pixel(kHsBottomDimY);
    const double outerBottom = kHsBottomY + half + kHsExtensionGap;
    for (double x : {kHsLeftX, kHsRightX})
        painter.drawLine(QPointF(pixel(x), outerBottom), QPointF(pixel(x), bottomDimY + kHsOverrun));
    dimensionLine(painter, QPointF(pixel(kHsLeftX), bottomDimY), QPointF(pixel(kHsRightX), bottomDimY), kHsArrowLength,
                  kHsArrowHalfWidth);
    return image;
}

// ------------------------------------------------------------------------------------------------------------
// Cutting layout, 1671 x 857: one sheet cut into two half-segment developments along two parallel curves one cut
// width apart. The upper piece is a development (H_min at both ends, H_max in the middle), the lower one the second
// development turned over (H_max at both ends, H_min in the middle), so the sheet is H_max + cut + H_min high. The
// window shows it at about half its size, so its lines and texts are drawn thick and large.

namespace {

constexpr int kCutWidth = 1671;
constexpr int kCutHeight = 857;
constexpr double kCutSheetLeft = 200.5; // the sheet's outline; its length is the development length
constexpr double kCutSheetRight = 1335.5;
constexpr double kCutSheetTop = 95.5;
constexpr double kCutMinHeight = 200.0; // H_min: the development's height at its ends
constexpr double kCutMaxHeight = 420.0; // H_max: its height in the middle
constexpr double kCutGap = 46.0;        // the cut, drawn wider than to scale so that it shows
constexpr double kCutSheetPen = 5.0;
constexpr double kCutCurvePen = 5.0;
constexpr double kCutDimensionPen = 3.0;
constexpr double kCutArrowLength = 30.0;
constexpr double kCutArrowHalfWidth = 9.0;
constexpr double kCutEndDimGap = 55.0;   // the dimension lines at the left end stand this far left of the sheet
constexpr double kCutGapDimGap = 45.0;   // the cut's dimension line stands this far right of the sheet
constexpr double kCutGapDimRun = 80.0;   // its arrows point inwards from this far above and below the cut
constexpr double kCutExtensionGap = 8.0; // gap between the sheet and an extension line
constexpr double kCutOverrun = 12.0;     // how far an extension line runs on past its dimension line
constexpr double kCutTextGap = 14.0;     // between a dimension line and its text
constexpr int kCutTextSize = 44;         // pixel size of the texts; the subscripts are smaller
constexpr int kCutSubscriptSize = 30;
constexpr int kCutCurveSteps = 600;

const QColor kSheetRed(0xF0, 0x80, 0x80);

double cutSheetBottom() {
    return kCutSheetTop + kCutMinHeight + kCutGap + kCutMaxHeight;
}

// The upper curve at x; the lower one runs kCutGap below it.
double cutCurveY(double x) {
    const double f = (x - kCutSheetLeft) / (kCutSheetRight - kCutSheetLeft);
    return kCutSheetTop + kCutMinHeight + (kCutMaxHeight - kCutMinHeight) * developmentTrough(f);
}

QFont cutFont(int pixelSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// "H" with the subscript `index`, its left edge at x (or its right edge, if `alignRight`), centred on y.
void heightText(QPainter& painter, double x, double y, const QString& index, bool alignRight) {
    const QFont main = cutFont(kCutTextSize);
    const QFont sub = cutFont(kCutSubscriptSize);
    const QFontMetricsF mainMetrics(main);
    const QFontMetricsF subMetrics(sub);
    const QString h = QStringLiteral("H");
    const double width = mainMetrics.horizontalAdvance(h) + subMetrics.horizontalAdvance(index);
    const double left = alignRight ? x - width : x;
    const double baseline = y + mainMetrics.capHeight() / 2.0;
    painter.setFont(main);
    painter.drawText(QPointF(left, baseline), h);
    painter.setFont(sub);
    painter.drawText(QPointF(left + mainMetrics.horizontalAdvance(h), baseline + subMetrics.capHeight() / 2.0), index);
}

// A vertical dimension line from y0 down to y1 at x, with its extension lines from the sheet edge `fromX`.
void cutHeightDimension(QPainter& painter, double x, double y0, double y1, double fromX) {
    const double towards = fromX < x ? 1.0 : -1.0;
    for (double y : {y0, y1})
        painter.drawLine(QPointF(fromX + towards * kCutExtensionGap, y), QPointF(x + towards * kCutOverrun, y));
    dimensionLine(painter, QPointF(x, y0), QPointF(x, y1), kCutArrowLength, kCutArrowHalfWidth);
}

} // namespace

QImage drawCuttingLayout() {
    QImage image = newPicture(kCutWidth, kCutHeight, kPaper);
    QPainter painter(&image);
    beginPainting(painter);

    const double bottom = cutSheetBottom();
    const double centre = pixel((kCutSheetLeft + kCutSheetRight) / 2.0);
    const double endCut = cutCurveY(kCutSheetLeft); // the upper curve at both ends

    // The sheet.
    painter.setPen(QPen(kSheetRed, kCutSheetPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(kCutSheetLeft, kCutSheetTop), QPointF(kCutSheetRight, bottom)));

    // The two cuts across its whole length.
    painter.setPen(QPen(kInk, kCutCurvePen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (double offset : {0.0, kCutGap}) {
        QPolygonF curve;
        for (int k = 0; k <= kCutCurveSteps; ++k) {
            const double x = kCutSheetLeft + (kCutSheetRight - kCutSheetLeft) * k / kCutCurveSteps;
            curve << QPointF(x, cutCurveY(x) + offset);
        }
        painter.drawPolyline(curve);
    }

    painter.setPen(QPen(kInk, kCutDimensionPen, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(kInk);

    // At the left end: the upper piece is H_min high, the lower one H_max.
    const double endX = pixel(kCutSheetLeft - kCutEndDimGap);
    cutHeightDimension(painter, endX, kCutSheetTop, endCut, kCutSheetLeft);
    cutHeightDimension(painter, endX, endCut + kCutGap, bottom, kCutSheetLeft);
    heightText(painter, endX - kCutTextGap, (kCutSheetTop + endCut) / 2.0, QStringLiteral("min"), true);
    heightText(painter, endX - kCutTextGap, (endCut + kCutGap + bottom) / 2.0, QStringLiteral("max"), true);

    // In the middle: the upper piece is H_max high, the lower one H_min.
    const double middleCut = cutCurveY(centre);
    dimensionLine(painter, QPointF(centre, kCutSheetTop), QPointF(centre, middleCut), kCutArrowLength,
                  kCutArrowHalfWidth);
    dimensionLine(painter, QPointF(centre, middleCut + kCutGap), QPointF(centre, bottom), kCutArrowLength,
                  kCutArrowHalfWidth);
    heightText(painter, centre + kCutTextGap, (kCutSheetTop + middleCut) / 2.0, QStringLiteral("max"), false);
    heightText(painter, centre + kCutTextGap, (middleCut + kCutGap + bottom) / 2.0, QStringLiteral("min"), false);

    // At the right end: the cut between the curves, its arrows pointing inwards from outside.
    const double gapX = pixel(kCutSheetRight + kCutGapDimGap);
    for (double y : {endCut, endCut + kCutGap})
        painter.drawLine(QPointF(kCutSheetRight + kCutExtensionGap, y), QPointF(gapX + kCutOverrun, y));
    painter.drawLine(QPointF(gapX, endCut - kCutGapDimRun), QPointF(gapX, endCut + kCutGap + kCutGapDimRun));
    arrowHead(painter, QPointF(gapX, endCut - kCutGapDimRun), QPointF(gapX, endCut), kCutArrowLength,
              kCutArrowHalfWidth);
    arrowHead(painter, QPointF(gapX, endCut + kCutGap + kCutGapDimRun), QPointF(gapX, endCut + kCutGap),
              kCutArrowLength, kCutArrowHalfWidth);
    const QFont font = cutFont(kCutTextSize);
    painter.setFont(font);
    painter.drawText(
        QPointF(gapX + kCutOverrun + kCutTextGap, endCut + kCutGap / 2.0 + QFontMetricsF(font).capHeight() / 2.0),
        QStringLiteral("Толщ.реза"));
    return image;
}

} // namespace drawpictures
