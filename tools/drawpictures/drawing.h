// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pictures of segmentor-drawpictures draw with: the inks, new pictures and icons at 96 dots per inch, arrow
// heads and dimension lines, the curve of a development and the segmented bend of the logo and the program icon.

#include "ui/layout.h"

#include <QColor>
#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <vector>

namespace drawpictures {

inline const QColor kInk(0, 0, 0);
inline const QColor kPaper(255, 255, 255);
inline const QColor kWindowGrey = QColor::fromRgb(segmentor::ui::layout::kWindowGreyRgb);

// The middle of the pixel column or row that holds v: a 1-pixel line drawn there stays sharp.
double pixel(double v);

// A picture of `width` x `height` filled with `fill`; an icon of `size` x `size`, transparent.
QImage newPicture(int width, int height, const QColor& fill);
QImage newIcon(int size);

// Smooth edges and smooth scaling.
void beginPainting(QPainter& painter);

// A filled arrow head whose tip touches `tip`, pointing the way from `from` to `tip`.
void arrowHead(QPainter& painter, QPointF from, QPointF tip, double length, double halfWidth);

// A dimension line from a to b with an arrow head at each end, pointing outwards to the extension lines.
void dimensionLine(QPainter& painter, QPointF a, QPointF b, double length, double halfWidth);

// The shape of a development's curved edge, used by every picture that draws one: 0 at both ends (f = 0 and 1),
// 1 in the middle; a cosine trough, flat near both ends.
double developmentTrough(double f);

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

// A piece of `colour` seen from the side as a cylinder: dark at both edges, light in the middle.
QGradientStops cylinderShade(const QColor& colour);

void drawBend(QPainter& painter, QPointF centre, double radius, double diameter, double from, double to,
              int fullSegments, const BendLook& look);

} // namespace drawpictures
