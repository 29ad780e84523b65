// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"

#include <QLinearGradient>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace drawpictures {
namespace {

// Draws the shared primitives of the pictures through a QPainter or into a fresh QImage. The main
// path is the bend: its angle range is split into cuts, each pair of cuts becomes a four-cornered
// piece, and each piece is filled with a gradient running across the pipe. Nothing is kept between
// calls, but pen and brush stay changed on the painter after a bend, whereas an arrow head puts
// them back.
constexpr int kDotsPerMeter = 3780; // 96 dots per inch

// The sine is negated because y grows downwards in the image: 90 degrees lands straight above
// `centre`.
QPointF polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

void pipePiece(QPainter& painter, const QPolygonF& piece, QPointF innerEdge, QPointF outerEdge,
               const QGradientStops& stops, const BendLook& look) {
    QLinearGradient shade(innerEdge, outerEdge);
    shade.setStops(stops);
    painter.setBrush(shade);
    painter.setPen(QPen(look.outline, look.outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(piece);
}

} // namespace

// Any v from 3.0 up to just under 4.0 gives 3.5.
double pixel(double v) {
    return std::floor(v) + 0.5;
}

QImage newPicture(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    // A new QImage holds uninitialised pixels, so it is filled before anyone paints on it.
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

void arrowHead(QPainter& painter, QPointF from, QPointF tip, double length, double halfWidth) {
    const QPointF d = tip - from;
    const double n = std::hypot(d.x(), d.y());
    // Coinciding points give no direction, and dividing by n would spoil the corners, so nothing
    // is drawn.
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

void dimensionLine(QPainter& painter, QPointF a, QPointF b, double length, double halfWidth) {
    painter.drawLine(a, b);
    arrowHead(painter, b, a, length, halfWidth);
    arrowHead(painter, a, b, length, halfWidth);
}

double developmentTrough(double f) {
    return (1.0 - std::cos(2.0 * std::numbers::pi * f)) / 2.0;
}

QGradientStops cylinderShade(const QColor& colour) {
    return {
        {0.0, colour.darker(150)}, {0.35, colour.lighter(135)}, {0.55, colour.lighter(115)}, {1.0, colour.darker(170)}};
}

void drawBend(QPainter& painter, QPointF centre, double radius, double diameter, double from, double to,
              int fullSegments, const BendLook& look) {
    // A full segment spans two half angles and each end piece one. From 0 to 90 degrees with 2
    // full segments this is 90 / 6 = 15, so the cuts are 0, 15, 45, 75 and 90.
    const double halfAngle = (to - from) / (2.0 * (fullSegments + 1));
    const double inner = radius - diameter / 2.0;
    const double outer = radius + diameter / 2.0;
    std::vector<double> cuts{from};
    for (int k = 0; k <= fullSegments; ++k)
        cuts.push_back(from + halfAngle * (2 * k + 1));
    cuts.push_back(to);

    std::size_t shadeIndex = 0;
    // Straight ends take their turn too, so the order of drawing decides the colours.
    // `pieceShades` must not be empty, as its size is the divisor.
    auto nextShade = [&] { return look.pieceShades[shadeIndex++ % look.pieceShades.size()]; };
    // A straight end at the cut `angle`, running on the way `sign` (-1 backwards, +1 forwards along the bend).
    auto straightEnd = [&](double angle, double sign) {
        // The tangent in the direction of growing angles: at 0 degrees it points up the screen.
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
        // Dividing by the cosine keeps the piece's edges straight and at distance r from the
        // centre. Neighbours lie equally far from their common cut, 15 degrees in the example
        // above, so their corners coincide.
        auto at = [&](double r, double angle) {
            return polar(centre, r / std::cos((angle - mid) * std::numbers::pi / 180.0), angle);
        };
        const QPolygonF piece{at(inner, a), at(outer, a), at(outer, b), at(inner, b)};
        pipePiece(painter, piece, polar(centre, inner, mid), polar(centre, outer, mid), nextShade(), look);
    }
    if (look.straightEnd > 0)
        straightEnd(to, 1.0);
}

} // namespace drawpictures
