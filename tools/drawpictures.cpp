// segmentor-drawpictures: draws every picture of the program anew and writes them into one folder
// (the program keeps them in res/ and compiles them in through the resource file made from res/segmentor.qrc.in).
//
//   segmentor-drawpictures OUTDIR [--overlay FILE]
//
// It writes
//   development.jpg    844 x 231  development scheme of a half-segment, under the section window's ordinate labels
//   halfsegment.jpg    282 x 233  half-segment scheme, under the side and width labels
//   cuttinglayout.jpg 1671 x 857  how one sheet is cut into two half-segments, in the cutting-layout window
//   logo.jpg            80 x 32   the small logo in the section window's corner
//   segmentor.png       32 x 32   the program icon, in the 16 classic colours
//   segmentor.ico                 the same icon for Windows, at 16, 32, 48 and 256 pixels
//   installer.bmp      164 x 314  the picture of the Windows installer's first and last pages
//   icons/*.png         16 x 16   the tool pictures of the main window's actions, one for each row of
//                                 ui/toolpictures.h
//
// The section window lays its number labels over the two schemes, so the marks of the schemes have to stand
// where those labels are. The geometry below is given in picture pixels; the comments tell which label each
// value serves. With --overlay the tool also draws the section window's group box with the pictures at their
// places and the labels (with typical values) laid over them, all placed from the section window's layout table
// (ui/layout.h), to check the fit by eye.
//
// Needs no display: run it with QT_QPA_PLATFORM=offscreen.

#include "ui/layout.h"
#include "ui/toolpictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace {

// ------------------------------------------------------------------------------------------------------------
// Development scheme, 844 x 231. The section window shows it in Image2, scaled to 965 x 264, under its 25 ordinate
// labels Label12 to Label36 (their places are in layout::kSectionWindow, ui/layout.h), which lie between y = 8 and
// y = 26 here; the ticks below are fitted to the centres of those labels when they show a value such as "434,9"
// (the check overlay prints how far each tick is off).

constexpr int kDevWidth = 844;
constexpr int kDevHeight = 231;
constexpr int kDevTicks = 25;            // tick 0 is the left end, tick 12 the centre, tick 24 the right end
constexpr double kDevTick0X = 10.0;      // x of tick 0
constexpr double kDevTickStep = 34.5;    // 24 equal intervals: tick 24 at 838
constexpr double kDevMarkTopY = 16.5;    // top of the extension marks, hidden under the labels (lower row: y 15 ..)
constexpr double kDevEdgeY = 46.0;       // the straight edge, a fifth of the height below the top
constexpr double kDevCurveEndY = 52.0;   // the curve at both ends, just below the edge
constexpr double kDevCurveDepth = 44.0;  // how much deeper the curve lies under the centre (at y = 96)
constexpr double kDevStepDimY = 113.0;   // dimension line tick 0 .. tick 1; Label39 over it at y 99 .. 110
constexpr double kDevStepLeaderX = 96.0; // the leader of that line runs on to here, under the label (x 61 .. 91)
constexpr double kDevHalfDimY = 155.0;   // dimension line tick 0 .. tick 12; Label38 over it at y 141 .. 152
constexpr double kDevFullDimY = 211.0;   // dimension line tick 0 .. tick 24; Label37 over it at y 197 .. 208
constexpr double kDevOverrun = 5.0;      // how far an ordinate runs on past the dimension line it bounds
constexpr double kDevArrowLength = 8.0;
constexpr double kDevArrowHalfWidth = 2.4;
constexpr int kDevCurveSteps = 24 * 16; // points of the drawn curve

// ------------------------------------------------------------------------------------------------------------
// Half-segment scheme, 282 x 233. Shown unscaled in Image3; its labels, in picture pixels: long side Label40 at
// (-8, 96), axis side Label44 at (88, 112), short side Label42 at (256, 136), width Label41 at (120, 208), all 13
// high and about 27 wide with a value; the title Label9 at (88, 8), 184 x 13. The corners of the outline sit on pixel
// centres, so that its straight sides stay sharp.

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

// ------------------------------------------------------------------------------------------------------------

constexpr int kJpegQuality = 90;
constexpr int kDotsPerMeter = 3780; // 96 dots per inch

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kWindowGrey = QColor::fromRgb(segmentor::ui::layout::kWindowGreyRgb);

// The middle of the pixel column or row that holds v: a 1-pixel line drawn there stays sharp.
double pixel(double v) {
    return std::floor(v) + 0.5;
}

QImage newPicture(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(fill);
    return image;
}

QImage newIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::transparent);
    return image;
}

void beginPainting(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A filled arrow head whose tip touches `tip`, pointing the way from `from` to `tip`.
void arrowHead(QPainter& painter, QPointF from, QPointF tip, double length, double halfWidth) {
    const QPointF d = tip - from;
    const double n = std::hypot(d.x(), d.y());
    if (n == 0)
        return;
    const QPointF u = d / n;
    const QPointF v(-u.y(), u.x());
    const QPointF base = tip - u * length;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF{tip, base + v * halfWidth, base - v * halfWidth});
    painter.restore();
}

// A dimension line from a to b with an arrow head at each end, pointing outwards to the extension lines.
void dimensionLine(QPainter& painter, QPointF a, QPointF b, double length, double halfWidth) {
    painter.drawLine(a, b);
    arrowHead(painter, b, a, length, halfWidth);
    arrowHead(painter, a, b, length, halfWidth);
}

// The shape of a development's curved edge, used by every picture that draws one: 0 at both ends (f = 0 and 1),
// 1 in the middle; a cosine trough, flat near both ends.
double developmentTrough(double f) {
    return (1.0 - std::cos(2.0 * std::numbers::pi * f)) / 2.0;
}

// ------------------------------------------------------------------------------------------------------------
// Development scheme

double devTickX(int tick) {
    return pixel(kDevTick0X + kDevTickStep * tick);
}

// Depth of the curve under position t (in ticks, 0 .. 24), deepest under tick 12.
double devCurveY(double t) {
    return kDevCurveEndY + kDevCurveDepth * developmentTrough(t / 24.0);
}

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
// Half-segment scheme

double hsSlantY(double x) {
    return kHsTopLeftY + (kHsTopRightY - kHsTopLeftY) * (x - kHsLeftX) / (kHsRightX - kHsLeftX);
}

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

// ------------------------------------------------------------------------------------------------------------
// A segmented bend: two half-segments at the ends and `fullSegments` full ones between, every piece a straight
// bit of pipe whose axis touches the bend circle of radius `radius`. Angles run counter-clockwise on the screen
// from the direction to the right; the bend runs from `from` to `to` degrees around `centre`. Straight pipe ends
// may continue both ends.

struct BendLook {
    std::vector<QGradientStops> pieceShades; // across a piece from its inner to its outer edge; used in turn
    QColor outline;
    double outlineWidth = 1.0;
    double straightEnd = 0.0; // length of the straight pipe drawn on at each end
};

QPointF polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// A piece of `colour` seen from the side as a cylinder: dark at both edges, light in the middle.
QGradientStops cylinderShade(const QColor& colour) {
    return {
        {0.0, colour.darker(150)}, {0.35, colour.lighter(135)}, {0.55, colour.lighter(115)}, {1.0, colour.darker(170)}};
}

void pipePiece(QPainter& painter, const QPolygonF& piece, QPointF innerEdge, QPointF outerEdge,
               const QGradientStops& stops, const BendLook& look) {
    QLinearGradient shade(innerEdge, outerEdge);
    shade.setStops(stops);
    painter.setBrush(shade);
    painter.setPen(QPen(look.outline, look.outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(piece);
}

void drawBend(QPainter& painter, QPointF centre, double radius, double diameter, double from, double to,
              int fullSegments, const BendLook& look) {
    const double halfAngle = (to - from) / (2.0 * (fullSegments + 1));
    const double inner = radius - diameter / 2.0;
    const double outer = radius + diameter / 2.0;
    std::vector<double> cuts{from};
    for (int k = 0; k <= fullSegments; ++k)
        cuts.push_back(from + halfAngle * (2 * k + 1));
    cuts.push_back(to);

    std::size_t shadeIndex = 0;
    auto nextShade = [&] { return look.pieceShades[shadeIndex++ % look.pieceShades.size()]; };
    // A straight end at the cut `angle`, running on the way `sign` (-1 backwards, +1 forwards along the bend).
    auto straightEnd = [&](double angle, double sign) {
        const double a = angle * std::numbers::pi / 180.0;
        const QPointF run = QPointF(-std::sin(a), -std::cos(a)) * (sign * look.straightEnd);
        const QPointF p = polar(centre, inner, angle), q = polar(centre, outer, angle);
        pipePiece(painter, QPolygonF{p, q, q + run, p + run}, p, q, nextShade(), look);
    };

    if (look.straightEnd > 0)
        straightEnd(from, -1.0);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double a = cuts[k], b = cuts[k + 1];
        // The piece's axis is square to the direction `mid`: a half-segment is cut square at the end of the bend,
        // a full segment makes equal angles with both its cuts.
        const double mid = k == 0 ? from : (k + 2 == cuts.size() ? to : (a + b) / 2.0);
        auto at = [&](double r, double angle) {
            return polar(centre, r / std::cos((angle - mid) * std::numbers::pi / 180.0), angle);
        };
        const QPolygonF piece{at(inner, a), at(outer, a), at(outer, b), at(inner, b)};
        pipePiece(painter, piece, polar(centre, inner, mid), polar(centre, outer, mid), nextShade(), look);
    }
    if (look.straightEnd > 0)
        straightEnd(to, 1.0);
}

// ------------------------------------------------------------------------------------------------------------
// The word of the logo after its capital, in strokes of our own: the letters е г м е н т о р on a grid where the
// x-height is 1 and the descender 0.4 (y grows downwards, the baseline at 0).

struct Glyph {
    double width;
    std::function<void(QPainterPath&, double)> add; // adds the strokes with the glyph's left edge at x
};

void letterE(QPainterPath& p, double x) {
    p.moveTo(x + 0.04, -0.5);
    p.lineTo(x + 0.78, -0.5);
    p.arcTo(QRectF(x, -1.0, 0.78, 1.0), 0.0, 300.0);
}

const std::vector<Glyph>& logoGlyphs() {
    static const std::vector<Glyph> glyphs{
        {0.78, letterE},
        {0.58,
         [](QPainterPath& p, double x) {
             p.moveTo(x + 0.06, 0.0);
             p.lineTo(x + 0.06, -1.0);
             p.lineTo(x + 0.58, -1.0);
         }},
        {0.92,
         [](QPainterPath& p, double x) {
             p.moveTo(x + 0.06, 0.0);
             p.lineTo(x + 0.06, -1.0);
             p.lineTo(x + 0.46, -0.3);
             p.lineTo(x + 0.86, -1.0);
             p.lineTo(x + 0.86, 0.0);
         }},
        {0.78, letterE},
        {0.76,
         [](QPainterPath& p, double x) {
             p.moveTo(x + 0.06, 0.0);
             p.lineTo(x + 0.06, -1.0);
             p.moveTo(x + 0.70, 0.0);
             p.lineTo(x + 0.70, -1.0);
             p.moveTo(x + 0.06, -0.5);
             p.lineTo(x + 0.70, -0.5);
         }},
        {0.76,
         [](QPainterPath& p, double x) {
             p.moveTo(x, -1.0);
             p.lineTo(x + 0.76, -1.0);
             p.moveTo(x + 0.38, -1.0);
             p.lineTo(x + 0.38, 0.0);
         }},
        {0.8, [](QPainterPath& p, double x) { p.addEllipse(QRectF(x, -1.0, 0.8, 1.0)); }},
        {0.8,
         [](QPainterPath& p, double x) {
             p.moveTo(x + 0.06, 0.4);
             p.lineTo(x + 0.06, -1.0);
             p.addEllipse(QRectF(x + 0.06, -1.0, 0.74, 1.0));
         }},
    };
    return glyphs;
}

constexpr double kLogoLetterGap = 0.24;

constexpr double kLogoWordLeft = 26.5; // the lower-case letters fill x 26.5 .. 78.5
constexpr double kLogoWordRight = 78.5;
constexpr double kLogoBaseline = 26.0;
constexpr double kLogoXHeight = 9.0;

// ------------------------------------------------------------------------------------------------------------
// Logo, program icon

// The logo: the capital С is itself a segmented bend, the rest of the word follows in strokes.
QImage drawLogo() {
    QImage image = newPicture(80, 32, kWindowGrey);
    QPainter painter(&image);
    beginPainting(painter);

    BendLook look;
    look.pieceShades = {cylinderShade(QColor(0xE8, 0x6A, 0x17)), cylinderShade(QColor(0x27, 0x7D, 0xD2))};
    look.outline = QColor(0x1B, 0x25, 0x48);
    look.outlineWidth = 0.8;
    drawBend(painter, QPointF(15.5, 16.0), 10.0, 7.0, 50.0, 310.0, 5, look);

    QPainterPath word;
    double x = 0;
    for (const Glyph& g : logoGlyphs()) {
        g.add(word, x);
        x += g.width + kLogoLetterGap;
    }
    x -= kLogoLetterGap;
    QTransform t;
    t.translate(kLogoWordLeft, kLogoBaseline);
    t.scale((kLogoWordRight - kLogoWordLeft) / x, kLogoXHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x14, 0x2D, 0x7A), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(t.map(word));
    return image;
}

// The classic 16-colour palette, in its usual order. The program icon is drawn in these colours only.
enum Classic {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};
constexpr QRgb kClassicPalette[] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};
constexpr int kClassicCount = int(std::size(kClassicPalette));
constexpr int kTransparentIndex = kClassicCount; // the one entry after the palette: where the icon is not

QColor classic(Classic colour) {
    return QColor::fromRgb(kClassicPalette[colour]);
}

// A piece shaded by three palette colours: dark at both edges, the body colour, a light stripe along it.
QGradientStops classicShade(Classic dark, Classic body, Classic light) {
    return {{0.0, classic(dark)},
            {0.18, classic(body)},
            {0.35, classic(light)},
            {0.55, classic(body)},
            {1.0, classic(dark)}};
}

int nearestClassic(QRgb pixel) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < kClassicCount; ++i) {
        const int r = qRed(pixel) - qRed(kClassicPalette[i]);
        const int g = qGreen(pixel) - qGreen(kClassicPalette[i]);
        const int b = qBlue(pixel) - qBlue(kClassicPalette[i]);
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The picture as an indexed image of the classic palette plus one transparent entry: a pixel more than half covered
// takes the nearest palette colour, the others stay transparent.
QImage toClassicColours(const QImage& picture) {
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(straight.size(), QImage::Format_Indexed8);
    indexed.setDotsPerMeterX(straight.dotsPerMeterX());
    indexed.setDotsPerMeterY(straight.dotsPerMeterY());
    QList<QRgb> table(std::begin(kClassicPalette), std::end(kClassicPalette));
    table << qRgba(0, 0, 0, 0);
    indexed.setColorTable(table);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            indexed.setPixel(x, y, qAlpha(pixel) < 128 ? kTransparentIndex : nearestClassic(pixel));
        }
    return indexed;
}

// The program icon's picture: a bend of blue and red pieces with straight ends, on a grid of 32 units from the
// painter's origin.
void paintIconBend(QPainter& painter) {
    BendLook look;
    look.pieceShades = {classicShade(Navy, Blue, Aqua), classicShade(Maroon, Red, Yellow)};
    look.outline = classic(Navy);
    look.outlineWidth = 1.0;
    look.straightEnd = 8.5;
    drawBend(painter, QPointF(9.5, 22.5), 14.0, 11.0, 0.0, 90.0, 2, look);
}

// The program icon's picture on a square of `size` pixels.
QImage drawIconBend(int size) {
    QImage image = newIcon(size);
    QPainter painter(&image);
    beginPainting(painter);
    painter.scale(size / 32.0, size / 32.0);
    paintIconBend(painter);
    painter.end();
    return image;
}

// The program icon, 32 x 32 in the 16 classic colours.
QImage drawProgramIcon() {
    return toClassicColours(drawIconBend(32));
}

// The images of the Windows icon file: the program icon itself at 32 pixels; the other sizes in all colours with soft
// edges, since at 16 pixels the nearest palette colours would turn most of the bend into its outline, and from 48 on
// the palette's steps would show.
struct IconImage {
    int size;
    bool classicColours;
};
constexpr IconImage kIconImages[] = {{16, false}, {32, true}, {48, false}, {256, false}};
// Windows reads the images from 256 pixels on as PNG, the smaller ones as bitmaps with a transparency mask.
constexpr int kPngIconSize = 256;

void putLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// One image of an icon file as a bitmap: the header of a 32-bit bitmap twice the image's height (the colours and the
// mask below them), the colours from the bottom row up, then the mask, one bit a pixel, set where the image is
// transparent, each row filled up to 32 bits.
QByteArray iconBitmap(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskRowBytes = (size + 31) / 32 * 4;
    QByteArray bytes;
    for (quint32 field : {40u, quint32(size), quint32(2 * size)})
        putLittleEndian(bytes, field, 4);
    putLittleEndian(bytes, 1, 2);  // planes
    putLittleEndian(bytes, 32, 2); // bits a pixel
    putLittleEndian(bytes, 0, 4);  // no compression
    putLittleEndian(bytes, quint32(size * size * 4 + size * maskRowBytes), 4);
    for (int i = 0; i < 4; ++i) // resolution and colour counts: none
        putLittleEndian(bytes, 0, 4);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            putLittleEndian(bytes, image.pixel(x, y), 4); // blue, green, red, alpha
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

QByteArray iconPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "png");
    return bytes;
}

// The Windows icon file: its header, one directory entry for each image, then the images.
QByteArray programIconFile() {
    std::vector<QByteArray> images;
    for (const IconImage& i : kIconImages) {
        const QImage picture = i.classicColours ? toClassicColours(drawIconBend(i.size)) : drawIconBend(i.size);
        images.push_back(i.size >= kPngIconSize ? iconPng(picture) : iconBitmap(picture));
    }
    constexpr int kHeaderBytes = 6;
    constexpr int kEntryBytes = 16;
    QByteArray file;
    putLittleEndian(file, 0, 2);
    putLittleEndian(file, 1, 2); // an icon, not a cursor
    putLittleEndian(file, quint32(images.size()), 2);
    quint32 offset = kHeaderBytes + kEntryBytes * quint32(images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        const int size = kIconImages[k].size;
        file.append(char(size >= 256 ? 0 : size)); // 0 stands for 256
        file.append(char(size >= 256 ? 0 : size));
        file.append(char(0)); // no palette
        file.append(char(0));
        putLittleEndian(file, 1, 2);  // planes
        putLittleEndian(file, 32, 2); // bits a pixel
        putLittleEndian(file, quint32(images[k].size()), 4);
        putLittleEndian(file, offset, 4);
        offset += quint32(images[k].size());
    }
    for (const QByteArray& image : images)
        file.append(image);
    return file;
}

bool saveProgramIconFile(const QString& path) {
    const QByteArray bytes = programIconFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The picture at the left of the installer's first and last pages, 164 x 314 as the installer shows it: the icon's bend
// large, on a light blue that fades into white at the bottom.
constexpr int kInstallerWidth = 164;
constexpr int kInstallerHeight = 314;
constexpr double kInstallerBendSize = 128.0; // pixels of the icon's 32 units
constexpr double kInstallerBendTop = 56.0;

QImage drawInstallerPicture() {
    QImage image = newPicture(kInstallerWidth, kInstallerHeight, kPaper);
    QPainter painter(&image);
    beginPainting(painter);
    QLinearGradient sky(0, 0, 0, kInstallerHeight);
    sky.setStops({{0.0, QColor(0xC8, 0xDC, 0xF4)}, {1.0, kPaper}});
    painter.fillRect(image.rect(), sky);
    painter.translate((kInstallerWidth - kInstallerBendSize) / 2.0, kInstallerBendTop);
    painter.scale(kInstallerBendSize / 32.0, kInstallerBendSize / 32.0);
    paintIconBend(painter);
    return image;
}

// ------------------------------------------------------------------------------------------------------------
// Tool pictures, 16 x 16 with transparency. Shapes sit on pixel centres (x.5) so that their 1-pixel outlines
// stay sharp.

const QColor kIconOutline(0x30, 0x30, 0x38);
const QColor kPageFill(0xFF, 0xFF, 0xFF);
const QColor kPageLines(0x6A, 0x82, 0xB0);
const QColor kTitleBar(0x22, 0x55, 0xB8);

void iconPen(QPainter& painter, const QColor& colour = kIconOutline, double width = 1.0) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void textLines(QPainter& painter, double x0, double x1, std::initializer_list<double> ys) {
    painter.setPen(QPen(kPageLines, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (double y : ys)
        painter.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// A sheet with its top right corner folded down.
void page(QPainter& painter, double left, double top, double right, double bottom, double fold) {
    iconPen(painter);
    painter.setBrush(kPageFill);
    painter.drawPolygon(QPolygonF{QPointF(left, top), QPointF(right - fold, top), QPointF(right, top + fold),
                                  QPointF(right, bottom), QPointF(left, bottom)});
    painter.setBrush(QColor(0xD8, 0xDC, 0xE4));
    painter.drawPolygon(
        QPolygonF{QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)});
}

// A window with a title bar, filling the pixels left .. right, top .. bottom (inclusive), all sharp.
void window(QPainter& painter, int left, int top, int right, int bottom, const QColor& bar) {
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), kIconOutline);
    painter.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)), kPageFill);
    painter.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 1, top + 3)), bar);
}

QImage drawCut() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    // Blades: from the handles up, crossing at the pivot, to the points at the top.
    for (int side : {-1, 1}) {
        const QPointF root(8.0 - side * 2.6, 10.6);
        const QPointF point(8.0 + side * 3.4, 0.8);
        painter.setPen(QPen(QColor(0x4A, 0x52, 0x5E), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(root, point);
        painter.setPen(QPen(QColor(0xD0, 0xD6, 0xDE), 0.7, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(root + (point - root) * 0.15, point + (root - point) * 0.12);
    }
    // Handles.
    painter.setPen(QPen(QColor(0xB8, 0x14, 0x14), 1.7));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(4.4, 12.6), 2.45, 2.45);
    painter.drawEllipse(QPointF(11.6, 12.6), 2.45, 2.45);
    // Pivot screw where the blades cross.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x22, 0x28));
    painter.drawEllipse(QPointF(8.0, 7.3), 1.1, 1.1);
    return image;
}

QImage drawCopy() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    page(painter, 1.5, 0.5, 9.5, 11.5, 3.0);
    textLines(painter, 3.0, 6.0, {4.5, 6.5, 8.5});
    page(painter, 6.5, 4.5, 14.5, 15.5, 3.0);
    textLines(painter, 8.0, 13.0, {8.5, 10.5, 12.5});
    return image;
}

QImage drawPaste() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    // The board.
    painter.setPen(QPen(QColor(0x5A, 0x38, 0x12), 1.0));
    painter.setBrush(QColor(0xC0, 0x84, 0x3A));
    painter.drawRoundedRect(QRectF(1.5, 2.5, 10.0, 12.0), 1.0, 1.0);
    // The clip.
    painter.setPen(QPen(QColor(0x40, 0x44, 0x4C), 1.0));
    painter.setBrush(QColor(0xB8, 0xBE, 0xC8));
    painter.drawRoundedRect(QRectF(4.5, 1.5, 4.0, 3.0), 0.8, 0.8);
    // The page laid on it.
    page(painter, 6.5, 6.5, 14.5, 15.5, 2.5);
    textLines(painter, 8.0, 13.0, {10.5, 12.5});
    return image;
}

QImage drawNew() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    page(painter, 2.5, 0.5, 13.5, 15.5, 4.0);
    return image;
}

QImage drawOpen() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    const QColor outline(0x7A, 0x56, 0x08);
    // Back of the folder with its tab.
    iconPen(painter, outline);
    painter.setBrush(QColor(0xE0, 0xA8, 0x28));
    painter.drawPolygon(QPolygonF{QPointF(0.5, 14.5), QPointF(0.5, 2.5), QPointF(5.0, 2.5), QPointF(6.5, 4.0),
                                  QPointF(12.5, 4.0), QPointF(12.5, 14.5)});
    // A sheet standing in it.
    painter.setBrush(kPageFill);
    iconPen(painter, QColor(0x70, 0x70, 0x78));
    painter.drawRect(QRectF(3.5, 5.5, 7.0, 6.0));
    // The front flap, swung open.
    iconPen(painter, outline);
    painter.setBrush(QColor(0xF8, 0xD8, 0x5A));
    painter.drawPolygon(QPolygonF{QPointF(0.5, 14.5), QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(12.5, 14.5)});
    return image;
}

QImage drawSave() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    // The case, with one corner cut.
    iconPen(painter, QColor(0x14, 0x20, 0x50));
    painter.setBrush(QColor(0x2E, 0x52, 0xA8));
    painter.drawPolygon(
        QPolygonF{QPointF(1.5, 1.5), QPointF(13.0, 1.5), QPointF(14.5, 3.0), QPointF(14.5, 14.5), QPointF(1.5, 14.5)});
    // The metal shutter with its window.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC8, 0xCE, 0xD8));
    painter.drawRect(QRectF(4.0, 2.0, 8.0, 4.5));
    painter.setBrush(QColor(0x2E, 0x52, 0xA8));
    painter.drawRect(QRectF(9.0, 3.0, 2.0, 2.5));
    // The label.
    iconPen(painter, QColor(0x14, 0x20, 0x50));
    painter.setBrush(kPageFill);
    painter.drawRect(QRectF(3.5, 8.5, 9.0, 6.0));
    textLines(painter, 5.0, 11.0, {10.5, 12.5});
    return image;
}

QImage drawTileHorizontal() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    window(painter, 0, 0, 15, 7, kTitleBar);
    window(painter, 0, 8, 15, 15, kTitleBar);
    return image;
}

QImage drawTileVertical() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    window(painter, 0, 0, 7, 15, kTitleBar);
    window(painter, 8, 0, 15, 15, kTitleBar);
    return image;
}

QImage drawCascade() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    window(painter, 0, 0, 9, 8, kTitleBar.lighter(150));
    window(painter, 3, 3, 12, 11, kTitleBar.lighter(125));
    window(painter, 6, 6, 15, 15, kTitleBar);
    return image;
}

QImage drawToolPicture(segmentor::ui::ToolPicture which) {
    using enum segmentor::ui::ToolPicture;
    switch (which) {
    case Cut:
        return drawCut();
    case Copy:
        return drawCopy();
    case Paste:
        return drawPaste();
    case New:
        return drawNew();
    case Open:
        return drawOpen();
    case Save:
        return drawSave();
    case TileHorizontal:
        return drawTileHorizontal();
    case TileVertical:
        return drawTileVertical();
    case Cascade:
        return drawCascade();
    case Count:
        break;
    }
    return {};
}

// ------------------------------------------------------------------------------------------------------------
// The check picture: the section window's group box with the two schemes at their places and the labels laid
// over them, each with a typical value and, in red, the outline of its designed size; the other controls that
// stand there in green. Every place comes from the section window's layout table.

namespace layout = segmentor::ui::layout;

consteval const layout::Place& sectionRow(std::string_view name) {
    return layout::placeOf(layout::kSectionWindow, name);
}

// The 25 ordinate labels, tick 0 (the left end) to tick 24 (the right end).
constexpr std::span<const layout::Place> kOrdinateRows = layout::placesFrom(layout::kSectionWindow, "Label12", 25);

// The rows that the check picture shows: the table lists the inputs, the buttons and the report box first, then,
// from the half-segment scheme on, the schemes, the labels over them and the controls beside and over them.
constexpr std::span<const layout::Place> kSchemeRows{&sectionRow("Image3"), std::end(layout::kSectionWindow)};

// A typical value for each label that shows one, and the designed texts of the two titles (a name that the table
// lacks does not compile).
std::map<std::string_view, QString> sampleTexts() {
    std::map<std::string_view, QString> texts{
        {sectionRow("Label39").name, QStringLiteral("13,090")},
        {sectionRow("Label38").name, QStringLiteral("157,08")},
        {sectionRow("Label37").name, QStringLiteral("314,2")},
        {sectionRow("Label40").name, QStringLiteral("434,9")},
        {sectionRow("Label44").name, QStringLiteral("414,2")},
        {sectionRow("Label42").name, QStringLiteral("393,5")},
        {sectionRow("Label41").name, QStringLiteral("100,00")},
        {sectionRow("Label9").name, QString::fromUtf8("С Х Е М А    П О Л У С Е Г М Е Н Т А")},
        {sectionRow("Label45").name, QString::fromUtf8("С Х Е М А    Р А З В Е Р Т К И    П О Л У С Е Г М Е Н Т А")},
    };
    for (std::size_t tick = 0; tick < kOrdinateRows.size(); ++tick) {
        const double value = 414.2 - 20.7 * std::cos(std::numbers::pi * double(tick) / 12.0);
        texts[kOrdinateRows[tick].name] = QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return texts;
}

QRect rectOf(const layout::Place& place) {
    return {place.left, place.top, place.width, place.height};
}

// Where a picture control shows `picture`: scaled by one factor to the largest size that fits the control, from
// its top-left corner.
QRect pictureRect(const layout::Place& place, const QImage& picture) {
    return {QPoint(place.left, place.top), picture.size().scaled(place.width, place.height, Qt::KeepAspectRatio)};
}

bool isLabel(const layout::Place& place) {
    return place.fit == layout::Fit::Text || place.fit == layout::Fit::WrappedText;
}

void drawSampleLabel(QPainter& painter, const QFontMetrics& metrics, const layout::Place& place, const QString& text) {
    const int width =
        place.fit == layout::Fit::Text ? std::max(place.width, metrics.horizontalAdvance(text)) : place.width;
    const QRect box(place.left, place.top, width, place.height);
    painter.fillRect(box, kWindowGrey);
    painter.setPen(QColor(0, 0, 0x80));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(QPen(QColor(255, 0, 0, 160), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rectOf(place)).adjusted(0.5, 0.5, -0.5, -0.5));
}

// How far each tick stands from the middle of its label, with the designed text and with the value.
void printTickOffsets(const QRect& developmentRect, const QFontMetrics& metrics,
                      const std::map<std::string_view, QString>& texts) {
    const double scale = double(developmentRect.width()) / kDevWidth;
    for (int tick = 0; tick < kDevTicks; ++tick) {
        const layout::Place& l = kOrdinateRows[std::size_t(tick)];
        const QString& text = texts.at(l.name);
        const double x = developmentRect.left() + devTickX(tick) * scale;
        std::printf("tick %2d at x %6.1f: off the middle of \"000\" by %+5.1f, of \"%s\" by %+5.1f\n", tick, x,
                    x - (l.left + l.width / 2.0), qPrintable(text),
                    x - (l.left + metrics.horizontalAdvance(text) / 2.0));
    }
}

// The controls over the lower right part of the development picture must find it blank under them.
void printDarkPixels(const QImage& development, const QRect& developmentRect, const QRect& part) {
    const QImage scaled = development.scaled(developmentRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int dark = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            dark += qGray(scaled.pixel(x - developmentRect.left(), y - developmentRect.top())) < 224;
    std::printf("dark pixels in the lower right part (%d..%d, %d..%d): %d\n", part.left(), part.right() + 1, part.top(),
                part.bottom() + 1, dark);
}

QImage drawOverlay(const QString& folder) {
    constexpr const layout::Place& groupBox = sectionRow("GroupBox1");
    QImage box = newPicture(groupBox.width, groupBox.height, kWindowGrey);
    QPainter painter(&box);
    beginPainting(painter);

    const QImage development(folder + QStringLiteral("/development.jpg"));
    const QImage halfSegment(folder + QStringLiteral("/halfsegment.jpg"));
    const QRect developmentRect = pictureRect(sectionRow("Image2"), development);
    painter.drawImage(QRectF(developmentRect), development);
    painter.drawImage(QRectF(pictureRect(sectionRow("Image3"), halfSegment)), halfSegment);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const std::map<std::string_view, QString> texts = sampleTexts();
    std::vector<QRect> controls;
    for (const layout::Place& place : kSchemeRows) {
        if (place.parent != groupBox.name || place.name == "Image2" || place.name == "Image3")
            continue;
        const auto text = texts.find(place.name);
        if (isLabel(place) && text != texts.end())
            drawSampleLabel(painter, metrics, place, text->second);
        else
            controls.push_back(rectOf(place));
    }

    printTickOffsets(developmentRect, metrics, texts);
    QRect lowerRight;
    for (const QRect& c : controls)
        if (c.intersects(developmentRect))
            lowerRight |= c;
    printDarkPixels(development, developmentRect, lowerRight);

    painter.setPen(QPen(QColor(0, 0xA0, 0), 1.0));
    painter.setBrush(QColor(0, 0xC0, 0, 60));
    for (const QRect& c : controls)
        painter.drawRect(QRectF(c).adjusted(0.5, 0.5, -0.5, -0.5));
    return box;
}

// ------------------------------------------------------------------------------------------------------------

bool save(const QImage& image, const QString& path) {
    QImageWriter writer(path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        writer.setFormat("jpeg");
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    } else if (path.endsWith(QLatin1String(".bmp"))) {
        writer.setFormat("bmp");
    } else {
        writer.setFormat("png");
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString overlay;
    const qsizetype at = args.indexOf(QLatin1String("--overlay"));
    if (at >= 0 && at + 1 < args.size()) {
        overlay = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: segmentor-drawpictures OUTDIR [--overlay FILE]\n");
        return 2;
    }
    const QString folder = args[0];
    if (!QDir().mkpath(folder + QStringLiteral("/icons"))) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot make %s/icons\n", qPrintable(folder));
        return 1;
    }

    struct Picture {
        const char* name;
        QImage (*draw)();
    };
    const Picture pictures[] = {
        {"development.jpg", drawDevelopment},     {"halfsegment.jpg", drawHalfSegment},
        {"cuttinglayout.jpg", drawCuttingLayout}, {"logo.jpg", drawLogo},
        {"segmentor.png", drawProgramIcon},       {"installer.bmp", drawInstallerPicture},
    };
    bool ok = true;
    for (const Picture& p : pictures)
        ok = save(p.draw(), folder + QLatin1Char('/') + QLatin1String(p.name)) && ok;
    ok = saveProgramIconFile(folder + QStringLiteral("/segmentor.ico")) && ok;
    for (const segmentor::ui::ToolPictureFile& file : segmentor::ui::kToolPictures) {
        const QString name = QString::fromLatin1(file.name.data(), qsizetype(file.name.size()));
        ok = save(drawToolPicture(file.picture), folder + QStringLiteral("/icons/") + name + QStringLiteral(".png")) && ok;
    }
    if (ok && !overlay.isEmpty())
        ok = save(drawOverlay(folder), overlay);
    return ok ? 0 : 1;
}
