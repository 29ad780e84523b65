// SPDX-License-Identifier: GPL-3.0-or-later
// The small logo in the section window's corner.

#include "drawing.h"
#include "pictures.h"

#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <vector>

namespace drawpictures {
namespace {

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

} // namespace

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

} // namespace drawpictures
