// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

// What the tests read back from a PDF file: its pages' boxes and the paths that their content streams paint, in
// PDF units (points, y up from the page's lower left corner), found by running the streams' path and transform
// operators as a PDF reader does, and the characters of their text, read through the fonts' ToUnicode maps. Pictures
// are skipped.
namespace segmentor::print::test {

struct PaintedPath {
    QList<QPolygonF> subpaths; // in page units
    bool stroked = false;
    bool filled = false;
};

struct PdfPage {
    QRectF mediaBox;
    QList<PaintedPath> paths;
    // Every character that the page's text operators show, in their order, without breaks between the pieces.
    QString text;
};

// The pages in their order; an empty list when the bytes are no PDF file the reader understands.
QList<PdfPage> readPdf(const QByteArray& pdf);

} // namespace segmentor::print::test
