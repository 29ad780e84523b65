// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

// What the tests read back from a PDF file: its pages' boxes and the paths that their content streams paint, in
// PDF units (points, y up from the page's lower left corner), found by running the streams' path and transform
// operators as a PDF reader does. Text and pictures are skipped.
namespace segmentor::print::test {

struct PaintedPath {
    QList<QPolygonF> subpaths; // in page units
    bool stroked = false;
    bool filled = false;
};

struct PdfPage {
    QRectF mediaBox;
    QList<PaintedPath> paths;
};

// The pages in their order; an empty list when the bytes are no PDF file the reader understands.
QList<PdfPage> readPdf(const QByteArray& pdf);

} // namespace segmentor::print::test
