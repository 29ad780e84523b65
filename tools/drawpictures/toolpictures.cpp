// SPDX-License-Identifier: GPL-3.0-or-later
// Tool pictures, 16 x 16 with transparency. Shapes sit on pixel centres (x.5) so that their 1-pixel outlines
// stay sharp.

#include "drawing.h"
#include "pictures.h"

#include <QPolygonF>

#include <initializer_list>

namespace drawpictures {
namespace {

// Paints the 16-pixel tool icons in code: drawToolPicture maps an enum value to one drawing
// function, which makes a fresh image and paints it from back to front. Later shapes cover earlier
// ones, so the order of the calls is part of each picture. Small helpers supply the shared parts:
// sheets, text lines, framed windows and the outline pen. Pen and brush are state of the painter,
// and the helpers that set them do not restore them, so a drawing function sets what it needs
// before its next shape.
const QColor kIconOutline(0x30, 0x30, 0x38);
const QColor kPageFill(0xFF, 0xFF, 0xFF);
const QColor kPageLines(0x6A, 0x82, 0xB0);
const QColor kTitleBar(0x22, 0x55, 0xB8);

// Sets only the pen; the brush stays as it was. Mitred joins keep the corners of outlined shapes
// pointed at this small size.
void iconPen(QPainter& painter, const QColor& colour = kIconOutline, double width = 1.0) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// The flat cap ends a line exactly at x0 and x1: 3.0 to 6.0 covers pixel columns 3, 4 and 5, where
// a square cap would add half a pixel at each end. The line pen stays set afterwards.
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
    // The flap is drawn second, over the sheet, and shares the slanted edge with it. For right
    // 9.5, top 0.5 and fold 3, that edge runs from (6.5, 0.5) to (9.5, 3.5). This grey brush
    // remains set on return.
    painter.setBrush(QColor(0xD8, 0xDC, 0xE4));
    painter.drawPolygon(
        QPolygonF{QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)});
}

// A window with a title bar, filling the pixels left .. right, top .. bottom (inclusive), all sharp.
void window(QPainter& painter, int left, int top, int right, int bottom, const QColor& bar) {
    // Three nested fills: the whole rectangle in the outline colour, then the inside one pixel
    // smaller on each side, which leaves the frame, then a bar three rows high. A QRect made from
    // two points includes both of them, hence the inclusive bounds. fillRect uses neither the
    // current pen nor the brush.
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
        // The opposite signs put root and point on different sides of x = 8, which makes the
        // blades cross: side 1 runs from (5.4, 10.6) to (11.4, 0.8), side -1 is its mirror image.
        const QPointF root(8.0 - side * 2.6, 10.6);
        const QPointF point(8.0 + side * 3.4, 0.8);
        painter.setPen(QPen(QColor(0x4A, 0x52, 0x5E), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(root, point);
        painter.setPen(QPen(QColor(0xD0, 0xD6, 0xDE), 0.7, Qt::SolidLine, Qt::RoundCap));
        // The thin highlight starts 15% of the way up from the root and stops 12% short of the
        // point, so both ends of the blade stay dark.
        painter.drawLine(root + (point - root) * 0.15, point + (root - point) * 0.12);
    }
    // Handles.
    painter.setPen(QPen(QColor(0xB8, 0x14, 0x14), 1.7));
    painter.setBrush(Qt::NoBrush);
    // A blade's root lies about 2.24 from the centre of its handle, inside the stroke of the ring
    // (2.45 plus or minus 0.85), so the ring drawn over it hides the blade's end.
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
    // The lines stop at x = 6.0, where the left outline of the front page, one pixel wide around
    // 6.5, begins.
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
    // QRectF takes a width and height here, unlike page(), which takes edges: the clip spans y 1.5
    // to 4.5 and so straddles the board's top edge at 2.5.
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
    // The sheet reaches down to y = 11.5, but the flap drawn next covers it from 7.5 on, so only
    // its upper part shows.
    painter.drawRect(QRectF(3.5, 5.5, 7.0, 6.0));
    // The front flap, swung open.
    iconPen(painter, outline);
    painter.setBrush(QColor(0xF8, 0xD8, 0x5A));
    // The flap keeps the bottom corners of the back, and its top edge is shifted 3 to the right,
    // which gives the slant.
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
    // Painted in the colour of the case, so that it looks like an opening in the shutter.
    painter.setBrush(QColor(0x2E, 0x52, 0xA8));
    painter.drawRect(QRectF(9.0, 3.0, 2.0, 2.5));
    // The label.
    iconPen(painter, QColor(0x14, 0x20, 0x50));
    painter.setBrush(kPageFill);
    // The label's lower edge lies on the case's own bottom outline at y = 14.5, in the same
    // colour, so the two merge.
    painter.drawRect(QRectF(3.5, 8.5, 9.0, 6.0));
    textLines(painter, 5.0, 11.0, {10.5, 12.5});
    return image;
}

QImage drawTileHorizontal() {
    QImage image = newIcon(16);
    QPainter painter(&image);
    beginPainting(painter);
    // Eight rows each, 0 to 7 and 8 to 15: frame, three rows of bar, three of page, frame.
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
    // Back to front, each window 3 pixels further right and down, so the title bars behind stay
    // partly visible; the bars are lighter the further back they are.
    window(painter, 0, 0, 9, 8, kTitleBar.lighter(150));
    window(painter, 3, 3, 12, 11, kTitleBar.lighter(125));
    window(painter, 6, 6, 15, 15, kTitleBar);
    return image;
}

} // namespace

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
    // Count has no picture: it leaves the switch and yields a null QImage, as does a value that
    // matches no case.
    case Count:
        break;
    }
    return {};
}

} // namespace drawpictures
