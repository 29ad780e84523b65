// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/painting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace segmentor::print {

namespace {

// Letters are drawn at this size in pixels, then scaled to their height in millimetres.
constexpr int kFontPixels = 100;

// The em of the drawing font for letters whose capitals are `heightMm` tall; a font without that measure (none
// found at all) is taken to have the usual capitals of 0.7 em.
double emFor(double heightMm) {
    static const double capRatio = [] {
        const double measured = QFontMetricsF(drawingFont()).capHeight() / kFontPixels;
        return measured > 0 ? measured : 0.7;
    }();
    return heightMm / capRatio;
}

} // namespace

QFont drawingFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixels);
    return font;
}

double textWidthMm(const QString& text, double heightMm) {
    return QFontMetricsF(drawingFont()).horizontalAdvance(text) * emFor(heightMm) / kFontPixels;
}

double alignShift(output::Label::Align align, double width) {
    switch (align) {
    case output::Label::Align::Left:
        return 0;
    case output::Label::Align::Centre:
        return -width / 2;
    case output::Label::Align::Right:
        break;
    }
    return -width;
}

void writeText(QPainter& painter, QPointF at, const QString& text, double heightMm, output::Label::Align align,
               double angleDeg) {
    painter.save();
    painter.translate(at);
    painter.rotate(-angleDeg);
    const double scale = emFor(heightMm) / kFontPixels;
    painter.scale(scale, scale);
    painter.setFont(drawingFont());
    painter.drawText(QPointF(alignShift(align, textWidthMm(text, heightMm)) / scale, 0), text);
    painter.restore();
}

QPen penOf(double widthMm, Qt::PenStyle style, QColor colour) {
    return QPen(colour, widthMm, style, Qt::FlatCap, Qt::MiterJoin);
}

void setUpPages(QPagedPaintDevice& device, const QPageSize& size, QPageLayout::Orientation orientation) {
    device.setPageSize(size);
    device.setPageOrientation(orientation);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintInMillimetres(QPainter& painter, const QPaintDevice& device, QSizeF enlarged) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(device.logicalDpiX() / 25.4 * enlarged.width(), device.logicalDpiY() / 25.4 * enlarged.height());
}

} // namespace segmentor::print
