// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingview.h"

#include "drawing.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace segmentor::cadhost {

namespace {

const QColor kBackground{0x1e, 0x22, 0x28};
const QColor kMinorGrid{0x2c, 0x33, 0x3c};
const QColor kMajorGrid{0x3e, 0x47, 0x53};
const QColor kXAxis{0x8c, 0x45, 0x45};
const QColor kYAxis{0x45, 0x8c, 0x52};
const QColor kPolyline{0xf0, 0xf0, 0xf0};
const QColor kMark{0xff, 0xc8, 0x30};
const QColor kIcon{0xb8, 0xc0, 0xcc};

// The sheet an empty drawing shows: A4 landscape from the origin.
constexpr Extents kEmptySheet{{0, 0}, {297, 210}};
// The share of the view's width and height left free around the drawing when it is shown whole.
constexpr double kMargin = 0.05;
// The largest distance of the view's centre from the origin, so that panning cannot run the arithmetic to infinity.
constexpr double kMaxCentre = 10 * kMaxCoordinate;
// How far beyond the widget a segment is still drawn, in pixels, so that line ends and caps stay outside.
constexpr double kClipMargin = 4;
// One wheel step (120 units, a notch) zooms by this factor.
constexpr double kWheelZoom = 1.25;

// Liang-Barsky: cuts the segment p + t (q - p), t in [0, 1], to the rectangle; false when nothing of it remains.
bool clipToRect(QPointF& p, QPointF& q, const QRectF& rect) {
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    double t0 = 0;
    double t1 = 1;
    const double directions[4] = {-dx, dx, -dy, dy};
    const double distances[4] = {p.x() - rect.left(), rect.right() - p.x(), p.y() - rect.top(), rect.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        if (directions[i] == 0) {
            if (distances[i] < 0)
                return false;
            continue;
        }
        const double t = distances[i] / directions[i];
        if (directions[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = p;
    p = start + t0 * QPointF(dx, dy);
    q = start + t1 * QPointF(dx, dy);
    return true;
}

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The row or column of device pixels that an aliased one-pixel line at device coordinate `at` covers: the raster
// engine cuts the coordinate to 1/64 of a pixel towards zero and takes the pixel that holds it.
int linePixel(double at) {
    return static_cast<int>(at * 64) >> 6;
}

// The opaque colour that `colour` gives painted over `background` on the painter's device, blended as the device
// blends it.
QColor blendedOver(const QColor& colour, const QColor& background, const QPainter& painter) {
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    const QImage::Format format = device && device->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(device)->format()
                                      : QImage::Format_RGB32;
    QImage pixel(1, 1, format);
    pixel.fill(background);
    QPainter(&pixel).fillRect(0, 0, 1, 1, colour);
    return pixel.pixelColor(0, 0);
}

} // namespace

DrawingView::DrawingView(Drawing& drawing, QWidget* parent) : QWidget(parent), drawing_(drawing) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    connect(&drawing, &Drawing::polylinesAdded, this, qOverload<>(&QWidget::update));
    connect(&drawing, &Drawing::regenerateRequested, this, qOverload<>(&QWidget::update));
    connect(&drawing, &Drawing::zoomExtentsRequested, this, &DrawingView::zoomExtents);
    fit();
}

double DrawingView::gridStep() const {
    // The exponent is rounded up past a rounding error's worth, so that a scale of 10 pixels per millimetre reached
    // by zooming (9.999999999999998) keeps the 1 mm lines.
    const double exponent = std::ceil(std::log10(kMinGridSpacing / scale_) - 1e-9);
    return std::max(1.0, std::pow(10.0, exponent));
}

QPointF DrawingView::toScreen(Point p) const {
    return {width() / 2.0 + (p.x - centre_.x) * scale_, height() / 2.0 - (p.y - centre_.y) * scale_};
}

Point DrawingView::toDrawing(QPointF pixel) const {
    return {centre_.x + (pixel.x() - width() / 2.0) / scale_, centre_.y - (pixel.y() - height() / 2.0) / scale_};
}

void DrawingView::zoomExtents() {
    showsExtents_ = true;
    fit();
}

void DrawingView::zoomAt(QPointF pixel, double factor) {
    const Point fixed = toDrawing(pixel);
    const double scale = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    showsExtents_ = false;
    setView(scale, {fixed.x - (pixel.x() - width() / 2.0) / scale, fixed.y + (pixel.y() - height() / 2.0) / scale});
}

void DrawingView::panBy(QPointF pixels) {
    showsExtents_ = false;
    setView(scale_, {centre_.x - pixels.x() / scale_, centre_.y + pixels.y() / scale_});
}

void DrawingView::setMarkedVertices(Polyline vertices) {
    marks_ = std::move(vertices);
    update();
}

void DrawingView::fit() {
    const Extents extents = extentsOf(drawing_.polylines()).value_or(kEmptySheet);
    const double usableWidth = std::max(1.0, width() * (1 - 2 * kMargin));
    const double usableHeight = std::max(1.0, height() * (1 - 2 * kMargin));
    // A drawing without width or height (a point, a straight line along an axis) is fitted by its other side, and a
    // single point shows the finest grid.
    double scale = kMaxScale;
    if (extents.width() > 0)
        scale = std::min(scale, usableWidth / extents.width());
    if (extents.height() > 0)
        scale = std::min(scale, usableHeight / extents.height());
    if (extents.width() == 0 && extents.height() == 0)
        scale = kMinGridSpacing;
    setView(std::clamp(scale, kMinScale, kMaxScale), extents.centre());
}

void DrawingView::setView(double scale, Point centre) {
    scale_ = scale;
    centre_ = {std::clamp(centre.x, -kMaxCentre, kMaxCentre), std::clamp(centre.y, -kMaxCentre, kMaxCentre)};
    update();
    emit viewChanged();
}

std::optional<QLineF> DrawingView::visibleSegment(Point a, Point b) const {
    QPointF p = toScreen(a);
    QPointF q = toScreen(b);
    if (!isFinite(p) || !isFinite(q))
        return std::nullopt;
    const QRectF area = QRectF(rect()).adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
    if (!clipToRect(p, q, area))
        return std::nullopt;
    return QLineF(p, q);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    paintGrid(painter);
    paintAxes(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPolylines(painter);
    paintMarks(painter);
    paintAxisIcon(painter);
}

void DrawingView::paintGrid(QPainter& painter) const {
    const double step = gridStep();
    const double spacing = step * scale_;
    // The finer lines fade in as they move apart, so that a dense grid stays in the background.
    QColor minor = kMinorGrid;
    minor.setAlphaF(std::clamp((spacing - kMinGridSpacing) / 40, 0.5, 1.0));
    const Point bottomLeft = toDrawing(QPointF(0, height()));
    const Point topRight = toDrawing(QPointF(width(), 0));
    // Each line is a rectangle one device pixel wide (on a scaled screen too), on the pixels that a cosmetic line
    // would cover. A long translucent line is many short spans, which the raster engine blends on its pool of
    // threads; a rectangle is one fill when opaque and one span a row otherwise. The vertical lines come first, over
    // the bare background, so they are opaque in the colour that the translucent one gives there; the horizontal
    // ones blend over them.
    const QTransform toDevice = painter.deviceTransform();
    const QRect device = toDevice.mapRect(QRectF(rect())).toAlignedRect();
    const QColor minorVertical = blendedOver(minor, kBackground, painter);
    painter.save();
    painter.setWorldTransform(toDevice.inverted());
    const auto drawLines = [&](double from, double to, bool vertical) {
        const double first = std::floor(from / step);
        const int count = static_cast<int>(std::min((to - from) / step + 2, 10000.0));
        for (int i = 0; i < count; ++i) {
            const double index = first + i;
            const bool major = std::fmod(index, 10) == 0;
            const double at = index * step;
            if (vertical) {
                const int x = linePixel(toDevice.map(QPointF(toScreen({at, 0}).x(), 0)).x());
                painter.fillRect(QRect(x, device.top(), 1, device.height()), major ? kMajorGrid : minorVertical);
            } else {
                const int y = linePixel(toDevice.map(QPointF(0, toScreen({0, at}).y())).y());
                painter.fillRect(QRect(device.left(), y, device.width(), 1), major ? kMajorGrid : minor);
            }
        }
    };
    drawLines(bottomLeft.x, topRight.x, true);
    drawLines(bottomLeft.y, topRight.y, false);
    painter.restore();
}

void DrawingView::paintAxes(QPainter& painter) const {
    const QPointF origin = toScreen({0, 0});
    if (origin.y() >= 0 && origin.y() <= height()) {
        painter.setPen(QPen(kXAxis, 0));
        painter.drawLine(QLineF(0, origin.y(), width(), origin.y()));
    }
    if (origin.x() >= 0 && origin.x() <= width()) {
        painter.setPen(QPen(kYAxis, 0));
        painter.drawLine(QLineF(origin.x(), 0, origin.x(), height()));
    }
}

void DrawingView::paintPolylines(QPainter& painter) const {
    painter.setPen(QPen(kPolyline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Polyline& polyline : drawing_.polylines()) {
        for (std::size_t i = 1; i < polyline.size(); ++i)
            if (const std::optional<QLineF> segment = visibleSegment(polyline[i - 1], polyline[i]))
                painter.drawLine(*segment);
    }
}

void DrawingView::paintMarks(QPainter& painter) const {
    painter.setPen(QPen(kMark, 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF area = rect();
    for (const Point& vertex : marks_) {
        const QPointF at = toScreen(vertex);
        if (area.contains(at))
            painter.drawRect(QRectF(at - QPointF(4, 4), QSizeF(8, 8)));
    }
}

void DrawingView::paintAxisIcon(QPainter& painter) const {
    const QPointF corner(18, height() - 18);
    const double length = 36;
    painter.setPen(QPen(kIcon, 1.5));
    painter.setBrush(kIcon);
    painter.drawLine(corner, corner + QPointF(length, 0));
    painter.drawLine(corner, corner - QPointF(0, length));
    painter.drawPolygon(
        QPolygonF({corner + QPointF(length + 6, 0), corner + QPointF(length, -3), corner + QPointF(length, 3)}));
    painter.drawPolygon(
        QPolygonF({corner - QPointF(0, length + 6), corner - QPointF(3, length), corner - QPointF(-3, length)}));
    painter.drawText(QRectF(corner + QPointF(length + 4, -18), QSizeF(14, 14)), Qt::AlignCenter, QStringLiteral("X"));
    painter.drawText(QRectF(corner - QPointF(-4, length + 18), QSizeF(14, 14)), Qt::AlignCenter, QStringLiteral("Y"));
}

void DrawingView::resizeEvent(QResizeEvent*) {
    if (showsExtents_)
        fit();
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(event->position(), std::pow(kWheelZoom, notches));
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return QWidget::mousePressEvent(event);
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_) {
        panBy(event->position() - *dragFrom_);
        dragFrom_ = event->position();
    }
    emit cursorMoved(toDrawing(event->position()));
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_ || (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
        return QWidget::mouseReleaseEvent(event);
    dragFrom_.reset();
    setCursor(Qt::CrossCursor);
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton)
        zoomExtents();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void DrawingView::leaveEvent(QEvent*) {
    emit cursorLeft();
}

} // namespace segmentor::cadhost
