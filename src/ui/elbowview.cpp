// SPDX-License-Identifier: GPL-3.0-or-later
#include "elbowview.h"

#include "application.h"
#include "widgets.h"

#include "calc/error.h"
#include "calc/format.h"
#include "qtbridge/convert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace segmentor::ui {

using qtbridge::toQString;

namespace {

constexpr QSize kViewSize{720, 540};
constexpr int kMargin = 24;
constexpr int kLegendLineHeight = 18;
constexpr int kArcSteps = 96;
const QColor kShade{0xC8, 0xD4, 0xE8};
const QColor kWeld{0xC0, 0x00, 0x00};

QString number(long double value) {
    return toQString(FormatFixed(value, 1, decimalSeparator()));
}

long double radians(long double degrees) {
    return degrees * std::numbers::pi_v<long double> / 180;
}

// The drawing's millimetres on the window: the box of the points fitted into `area`, the same scale both ways, y up.
class Fit {
public:
    Fit(const std::vector<AssemblyPoint>& points, const QRectF& area) {
        const auto [minX, maxX] = std::minmax_element(
            points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        const auto [minY, maxY] =
            std::minmax_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        const double width = std::max(double(maxX->x - minX->x), 1e-9);
        const double height = std::max(double(maxY->y - minY->y), 1e-9);
        scale_ = std::min(area.width() / width, area.height() / height);
        // Centred in the area.
        left_ = area.left() + (area.width() - width * scale_) / 2 - double(minX->x) * scale_;
        top_ = area.top() + (area.height() - height * scale_) / 2 + double(maxY->y) * scale_;
    }
    QPointF operator()(const AssemblyPoint& p) const {
        return {left_ + double(p.x) * scale_, top_ - double(p.y) * scale_};
    }

private:
    double scale_ = 1;
    double left_ = 0;
    double top_ = 0;
};

AssemblyPoint polar(long double radius, long double degrees) {
    return {radius * std::cos(radians(degrees)), radius * std::sin(radians(degrees))};
}

AssemblyPoint middle(const AssemblyPoint& a, const AssemblyPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

QPainterPath arc(const Fit& fit, long double radius, long double fromDeg, long double toDeg) {
    QPainterPath path(fit(polar(radius, fromDeg)));
    for (int step = 1; step <= kArcSteps; ++step)
        path.lineTo(fit(polar(radius, fromDeg + (toDeg - fromDeg) * step / kArcSteps)));
    return path;
}

void drawLabel(QPainter& painter, const QPointF& at, const QString& text) {
    const QRectF box = painter.fontMetrics().boundingRect(text).adjusted(-3, -1, 3, 1);
    const QRectF placed = box.translated(at - box.center());
    painter.fillRect(placed, Qt::white);
    painter.drawText(placed, Qt::AlignCenter, text);
}

} // namespace

ElbowView::ElbowView(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("ElbowView"));
    setWindowTitle(QStringLiteral("Вид колена"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(uiFont(13));
    resize(kViewSize);
    fillWith(this, Qt::white);
}

void ElbowView::showElbow(const ElbowInput& input, const ElbowResult& result) {
    try {
        pieces_ = sideView(input, result);
        centreToEndMm_ = centreToEndMm(input);
        const PieceLengths full = fullSegmentLengths(input, result);
        const PieceLengths end = endPieceLengths(input, result);
        input_ = input;
        texts_ = {QStringLiteral("R = %1").arg(number(input.BendRadiusMm)),
                  QStringLiteral("%1°").arg(number(input.BendAngleDeg)),
                  QStringLiteral("L = %1").arg(number(centreToEndMm_))};
        if (input.FullSegmentCount > 0)
            texts_ << QStringLiteral("Сегмент: длинная сторона %1").arg(number(full.outsideMm))
                   << QStringLiteral("Сегмент: короткая сторона %1").arg(number(full.insideMm));
        texts_ << QStringLiteral("Полусегмент: длинная сторона %1").arg(number(end.outsideMm))
               << QStringLiteral("Полусегмент: короткая сторона %1").arg(number(end.insideMm));
        failure_.clear();
        update();
    } catch (const CalcError& error) {
        showFailure(QStringLiteral("Колено не нарисовать: %1").arg(toQString(errorBoxText(error.what()))));
    }
}

void ElbowView::showFailure(const QString& why) {
    pieces_.clear();
    texts_.clear();
    failure_ = why;
    update();
}

void ElbowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!failure_.isEmpty()) {
        painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignCenter | Qt::TextWordWrap,
                         failure_);
        return;
    }
    if (!pieces_.empty())
        paintElbow(painter);
}

// The pieces, the welds, the centre line and the dimensions, and the lengths of the pieces written below.
void ElbowView::paintElbow(QPainter& painter) const {
    const long double radius = input_.BendRadiusMm;
    const long double angle = input_.BendAngleDeg;
    const AssemblyPoint centre{0, 0};
    const AssemblyPoint corner{radius, centreToEndMm_}; // where the tangents of the two ends meet
    const AssemblyPoint firstEnd{radius, 0};
    const AssemblyPoint lastEnd = polar(radius, angle);
    std::vector<AssemblyPoint> points{centre, corner};
    for (const AssemblyPiece& piece : pieces_)
        points.insert(points.end(), piece.begin(), piece.end());
    const int legendLines = int(texts_.size()) - 3;
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin - legendLines * kLegendLineHeight);
    const Fit fit(points, area);

    painter.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        QPolygonF outline;
        for (const AssemblyPoint& p : pieces_[i])
            outline << fit(p);
        painter.setBrush(i % 2 == 0 ? QBrush(kShade) : QBrush(Qt::white));
        painter.drawPolygon(outline);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kWeld, 2.5));
    for (std::size_t i = 0; i + 1 < pieces_.size(); ++i)
        painter.drawLine(fit(pieces_[i][2]), fit(pieces_[i][3]));

    painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    painter.drawPath(arc(fit, radius, 0, angle));
    painter.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
    for (const AssemblyPoint& end : {firstEnd, lastEnd}) {
        painter.drawLine(fit(centre), fit(end));
        painter.drawLine(fit(corner), fit(end));
    }
    painter.setPen(Qt::darkBlue);
    drawLabel(painter, fit(middle(centre, firstEnd)), texts_[0]);
    painter.drawPath(arc(fit, radius / 5, 0, angle));
    drawLabel(painter, fit(polar(radius / 5, angle / 2)), texts_[1]);
    drawLabel(painter, fit(middle(corner, firstEnd)), texts_[2]);

    painter.setPen(Qt::black);
    for (int line = 0; line < legendLines; ++line)
        painter.drawText(QPointF(kMargin, height() - kMargin / 2 - (legendLines - 1 - line) * kLegendLineHeight),
                         texts_[3 + line]);
}

} // namespace segmentor::ui
