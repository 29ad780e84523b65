// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// What every printed page is painted with: its letters, its pens and its millimetres.
namespace segmentor::print {

// The pen of frames, marks and letters.
inline constexpr double kThinPenMm = 0.1;

// The same plain face on both systems where both have it: Arial on Windows, its metric twin on Linux, and a face of
// every Linux desktop after them. A generic name such as "sans-serif" names no family on Windows, which then gives
// a serif face.
QFont drawingFont();

// How long `text` is in the drawing font with capitals `heightMm` tall, in millimetres.
double textWidthMm(const QString& text, double heightMm);

// Where text `width` long starts from its anchor when aligned so.
double alignShift(output::Label::Align align, double width);

// Writes the text with its base line through `at` (paper millimetres, y down), turned by `angleDeg` counter-clockwise.
void writeText(QPainter& painter, QPointF at, const QString& text, double heightMm, output::Label::Align align,
               double angleDeg = 0);

// A pen `widthMm` wide, with flat ends and mitred corners.
QPen penOf(double widthMm, Qt::PenStyle style = Qt::SolidLine, QColor colour = Qt::black);

// Sets the paper, its orientation and zero margins on the device, before its first page.
void setUpPages(QPagedPaintDevice& device, const QPageSize& size, QPageLayout::Orientation orientation);

// Makes the painter paint in millimetres from the paper's corner, enlarged along x and y by `enlarged`.
void paintInMillimetres(QPainter& painter, const QPaintDevice& device, QSizeF enlarged = {1, 1});

} // namespace segmentor::print
