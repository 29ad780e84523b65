// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings on paper: the choice of paper orientation and the grid of pages, the page names, and the PDF pages
// read back: their number, their boxes and the 100 mm scale bar measured in PDF units.

#include "label_boxes.h"
#include "pdf_reader.h"

#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/outline.h"
#include "calc/parse.h"
#include "output/file_error.h"
#include "output/layouts.h"
#include "output/writers.h"

#include "print/calibration.h"
#include "print/document.h"
#include "print/elbow.h"
#include "print/tiling.h"
#include "print/words.h"
#include "print/writers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::print;
using namespace segmentor::print::test;

Q_DECLARE_METATYPE(segmentor::print::Paper)

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// A closed rectangle of the given size on layer CUT, its lower left corner at the origin, with a label inside.
output::Figure rectangleFigure(double width, double height) {
    output::Figure figure;
    figure.paths.push_back({output::kCutLayer, {{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}}});
    figure.labels.push_back(
        {output::kTextLayer, {width / 2, height / 2}, 5, "Сегмент 1", output::Label::Align::Centre});
    return figure;
}

// The pages that `paint` paints on a PDF writer.
template <typename Paint> QList<PdfPage> pagesPainted(Paint paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paint(writer);
    }
    return readPdf(buffer.data());
}

QRectF boundsOf(const QPolygonF& polygon) {
    return polygon.boundingRect();
}

// The stroked outlines on the page as tall as the scale bar (3 mm, enlarged `down` times) and longer than half of
// it: the bar's frame.
QList<QRectF> barFrames(const PdfPage& page, double down = 1) {
    QList<QRectF> frames;
    for (const auto& path : page.paths) {
        for (const auto& subpath : path.subpaths) {
            const QRectF bounds = boundsOf(subpath);
            if (path.stroked && std::abs(bounds.height() - 3 * down * kPointsPerMm) < 0.01 &&
                bounds.width() > 50 * kPointsPerMm)
                frames << bounds;
        }
    }
    return frames;
}

// The filled cells of the bar: 10 mm squares' halves, 3 mm tall, lying in the frame.
QList<QRectF> barCells(const PdfPage& page, const QRectF& frame) {
    QList<QRectF> cells;
    for (const auto& path : page.paths) {
        for (const auto& subpath : path.subpaths) {
            const QRectF bounds = boundsOf(subpath);
            if (path.filled && !path.stroked && frame.adjusted(-0.01, -0.01, 0.01, 0.01).contains(bounds))
                cells << bounds;
        }
    }
    return cells;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void tiling_data();
    void tiling();
    void tilingErrors_data();
    void tilingErrors();
    void overlapBound_data();
    void overlapBound();
    void pageLabels_data();
    void pageLabels();
    void pageWords_data();
    void pageWords();
    void pdfPages_data();
    void pdfPages();
    void correctionFromMeasured_data();
    void correctionFromMeasured();
    void correctionInForce_data();
    void correctionInForce();
    void correctionText_data();
    void correctionText();
    void calibrationPage_data();
    void calibrationPage();
    void correctedPages_data();
    void correctedPages();
    void printerPages_data();
    void printerPages();
    void markedDrawing_data();
    void markedDrawing();
    void markedOutlineLabelsNeverOverlap_data();
    void markedOutlineLabelsNeverOverlap();
    void overlapMarksKeepClearOfLabels_data();
    void overlapMarksKeepClearOfLabels();
    void theFaceIsTheFirstOfTheNamedOnes();
    void tableAddsPdfToTheOutputs();
    void assemblyPageComesFirst_data();
    void assemblyPageComesFirst();
    void tableRowFailureIsReported();
};

void TestPrint::tiling_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The drawing area of A4 is 190 x 265 mm upright and 277 x 178 mm across; of Letter 195.9 x 247.4 and 259.4 x
    // 183.9; a page adds the width less the overlap.
    QTest::newRow("fits upright") << QSizeF(150, 250) << Paper::A4 << 20.0 << QPageLayout::Portrait << 1 << 1;
    QTest::newRow("strip across") << QSizeF(400, 100) << Paper::A4 << 20.0 << QPageLayout::Landscape << 2 << 1;
    QTest::newRow("template size") << QSizeF(314.2, 450) << Paper::A4 << 20.0 << QPageLayout::Portrait << 2 << 2;
    QTest::newRow("exact fit without overlap")
        << QSizeF(380, 265) << Paper::A4 << 0.0 << QPageLayout::Portrait << 2 << 1;
    QTest::newRow("as many: upright") << QSizeF(250, 180) << Paper::A4 << 20.0 << QPageLayout::Portrait << 2 << 1;
    QTest::newRow("Letter across") << QSizeF(250, 180) << Paper::Letter << 20.0 << QPageLayout::Landscape << 1 << 1;
    QTest::newRow("no overlap: as many") << QSizeF(560, 100) << Paper::A4 << 0.0 << QPageLayout::Portrait << 3 << 1;
    QTest::newRow("overlap adds a page") << QSizeF(560, 100) << Paper::A4 << 20.0 << QPageLayout::Landscape << 3 << 1;
    QTest::newRow("empty drawing") << QSizeF(0, 0) << Paper::A4 << 20.0 << QPageLayout::Portrait << 1 << 1;
    // Two tiles across cover 277 + 257 mm, two tiles down 265 + 245 mm: a hundredth more needs a third.
    QTest::newRow("two tiles across") << QSizeF(534, 100) << Paper::A4 << 20.0 << QPageLayout::Landscape << 2 << 1;
    QTest::newRow("just above two tiles across")
        << QSizeF(534.01, 100) << Paper::A4 << 20.0 << QPageLayout::Landscape << 3 << 1;
    QTest::newRow("two tiles down") << QSizeF(150, 510) << Paper::A4 << 20.0 << QPageLayout::Portrait << 1 << 2;
    QTest::newRow("just above two tiles down")
        << QSizeF(150, 510.01) << Paper::A4 << 20.0 << QPageLayout::Portrait << 1 << 3;
    // The most pages that are printed: 400 tiles down cover 265 + 399 x 245 mm.
    QTest::newRow("400 pages") << QSizeF(100, 98020) << Paper::A4 << 20.0 << QPageLayout::Portrait << 1 << 400;
    QTest::newRow("20 x 20 pages") << QSizeF(3420, 4920) << Paper::A4 << 20.0 << QPageLayout::Portrait << 20 << 20;
}

void TestPrint::tiling() {
    QFETCH(QSizeF, size);
    QFETCH(Paper, paper);
    QFETCH(double, overlap);
    const QRectF extents(QPointF(-30, 12), size);
    const Tiling tiling = tileDrawing(extents, {paper, overlap});
    QTEST(tiling.orientation, "orientation");
    QTEST(tiling.columns, "columns");
    QTEST(tiling.rows, "rows");
    // The tiles cover the drawing, and neighbours share exactly the overlap.
    QVERIFY(tiling.covered.left() <= extents.left() && tiling.covered.right() >= extents.right());
    QVERIFY(tiling.covered.top() <= extents.top() && tiling.covered.bottom() >= extents.bottom());
    QCOMPARE(tiling.tile(0, 0).top() + tiling.tile(0, 0).height(), tiling.covered.bottom());
    QCOMPARE(tiling.tile(0, 0).left(), tiling.covered.left());
    for (int column = 1; column < tiling.columns; ++column)
        QCOMPARE(tiling.tile(column - 1, 0).right() - tiling.tile(column, 0).left(), overlap);
    for (int row = 1; row < tiling.rows; ++row)
        QCOMPARE(tiling.tile(0, row - 1).top() - tiling.tile(0, row).bottom(), -overlap);
    QCOMPARE(tiling.tile(0, 0).size(), tiling.drawingArea().size());
}

void TestPrint::tilingErrors_data() {
    QTest::addColumn<QRectF>("extents");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reason");
    const QRectF small(0, 0, 100, 100);
    const QString overlapA4 = QStringLiteral("The overlap must be at least 0 mm and below 89 mm for A4 paper.");
    QTest::newRow("negative overlap") << small << -1.0 << overlapA4 << int(PrintError::Reason::Overlap);
    QTest::newRow("overlap too wide") << small << 100.5 << overlapA4 << int(PrintError::Reason::Overlap);
    QTest::newRow("overlap not a number") << small << std::nan("") << overlapA4 << int(PrintError::Reason::Overlap);
    QTest::newRow("infinite drawing") << QRectF(0, 0, HUGE_VAL, 10) << 20.0 << "The drawing reaches beyond any paper."
                                      << int(PrintError::Reason::NotFinite);
    // 4 x 4 m: 24 x 17 pages upright, 16 x 26 across.
    QTest::newRow("too many pages") << QRectF(0, 0, 4000, 4000) << 20.0
                                    << "The drawing needs 408 pages; at most 400 are printed."
                                    << int(PrintError::Reason::TooManyPages);
    QTest::newRow("401 pages") << QRectF(0, 0, 100, 98265) << 20.0
                               << "The drawing needs 401 pages; at most 400 are printed."
                               << int(PrintError::Reason::TooManyPages);
    QTest::newRow("absurd drawing") << QRectF(0, 0, 1e30, 1e30) << 20.0
                                    << "The drawing needs more than 1000000 pages; at most 400 are printed."
                                    << int(PrintError::Reason::TooManyPages);
}

void TestPrint::tilingErrors() {
    QFETCH(QRectF, extents);
    QFETCH(double, overlap);
    try {
        tileDrawing(extents, {Paper::A4, overlap});
        QFAIL("no error");
    } catch (const PrintError& error) {
        QTEST(QString::fromUtf8(error.what()), "message");
        QTEST(int(error.reason()), "reason");
    }
}

void TestPrint::overlapBound_data() {
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<QString>("message"); // empty: the overlap is taken
    // Half the shorter side of the drawing area: A4 across is 297 x 210 mm less the margins and the footer, 277 x
    // 178 mm; Letter 259.4 x 183.9 mm.
    QTest::newRow("A4, just below") << Paper::A4 << 88.99 << QString();
    QTest::newRow("A4, at the bound") << Paper::A4 << 89.0
                                      << "The overlap must be at least 0 mm and below 89 mm for A4 paper.";
    QTest::newRow("A4, above") << Paper::A4 << 91.0
                               << "The overlap must be at least 0 mm and below 89 mm for A4 paper.";
    QTest::newRow("Letter, just below") << Paper::Letter << 91.94 << QString();
    QTest::newRow("Letter, at the bound")
        << Paper::Letter << 91.95 << "The overlap must be at least 0 mm and below 91.95 mm for Letter paper.";
    QTest::newRow("Letter, above") << Paper::Letter << 100.0
                                   << "The overlap must be at least 0 mm and below 91.95 mm for Letter paper.";
}

// An overlap below the bound gives a middle page a strip of its own between its two trim lines, on a drawing three
// pages long and three pages high; one at the bound or above is refused.
void TestPrint::overlapBound() {
    QFETCH(Paper, paper);
    QFETCH(double, overlap);
    QFETCH(QString, message);
    QCOMPARE(overlapBoundMm(paper), paper == Paper::A4 ? 89.0 : 91.95);
    try {
        const Tiling tiling = tileDrawing(QRectF(0, 0, 600, 600), {paper, overlap});
        QVERIFY2(message.isEmpty(), "no error");
        const QRectF area = tiling.drawingArea();
        QVERIFY(tiling.columns >= 3 && tiling.rows >= 3);
        QVERIFY((area.right() - overlap) - (area.left() + overlap) > 0);
        QVERIFY((area.bottom() - overlap) - (area.top() + overlap) > 0);
    } catch (const PrintError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
        QCOMPARE(error.reason(), PrintError::Reason::Overlap);
    }
}

void TestPrint::pageLabels_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 0 << 0 << 1 << 1 << u"Лист A1 из 1 × 1"_s;
    QTest::newRow("second column, second row") << 1 << 1 << 3 << 2 << u"Лист B2 из 3 × 2"_s;
    QTest::newRow("last letter") << 25 << 0 << 27 << 1 << u"Лист Z1 из 27 × 1"_s;
    QTest::newRow("past the alphabet") << 26 << 11 << 28 << 12 << u"Лист AA12 из 28 × 12"_s;
}

void TestPrint::pageLabels() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QTEST(pageLabel(column, row, columns, rows), "label");
}

void TestPrint::pageWords_data() {
    QTest::addColumn<QString>("surfaceNote");
    QTest::addColumn<bool>("pdf"); // pdfOf, or paintDocument as a printer is painted
    QTest::addColumn<QSizeF>("size");
    const QString note = u"Развертка по средней линии, Ø 522 мм"_s;
    QTest::newRow("PDF, developed on the mean line") << note << true << QSizeF(314.2, 440);
    QTest::newRow("PDF, outside") << QString() << true << QSizeF(120, 200);
    QTest::newRow("printer, developed on the mean line") << note << false << QSizeF(400, 100);
}

// Every page's words are those of the print library's table, in Russian: the first page's text starts with the
// surface's note, if any, then the overview's scale written with a comma, then the note of a PDF file (never on a
// printer), then the document's lines; every page has the scale bar's legend and its end, and its label.
void TestPrint::pageWords() {
    QFETCH(QString, surfaceNote);
    QFETCH(bool, pdf);
    QFETCH(QSizeF, size);
    const Document document{
        rectangleFigure(size.width(), size.height()), {"Длина развертки = 314,16 мм"}, surfaceNote.toStdString()};
    const QList<PdfPage> pages = pdf ? readPdf(pdfOf(document, {}, QStringLiteral("test")))
                                     : pagesPainted([&](QPdfWriter& writer) { paintDocument(writer, document, {}); });
    const Tiling tiling = tileDrawing(drawnExtents(document.figure), {});
    QCOMPARE(pages.size(), 1 + tiling.pageCount());
    const QString first = pages[0].text;
    const QString overview = QString::fromUtf8(words::kOverview);
    const QStringList around = overview.split(QStringLiteral("%1"));
    const qsizetype scale = first.indexOf(QRegularExpression(QRegularExpression::escape(around[0]) + u"[0-9]+,[0-9]"_s +
                                                             QRegularExpression::escape(around[1])));
    QVERIFY2(scale >= 0, qPrintable(first));
    if (!surfaceNote.isEmpty()) {
        QCOMPARE(first.count(surfaceNote), 1);
        QVERIFY(first.indexOf(surfaceNote) < scale);
    }
    const qsizetype note = first.indexOf(QString::fromUtf8(words::kPdfNote));
    QCOMPARE(note >= 0, pdf);
    const qsizetype lines = first.indexOf(u"Длина развертки = 314,16 мм"_s);
    QVERIFY(scale < lines && (!pdf || (scale < note && note < lines)));
    QVERIFY(first.contains(QString::fromUtf8(words::kOverviewFooter).arg(tiling.columns).arg(tiling.rows)));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QString& text = pages[page].text;
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))), qPrintable(text));
        QVERIFY(!text.contains(u'\uFFFD'));
        QVERIFY(text.contains(QString::fromUtf8(words::kBarLegend)));
        QVERIFY(text.contains(QString::fromUtf8(words::kBarEnd)));
        const int tile = int(page) - 1;
        if (page > 0)
            QVERIFY(
                text.contains(pageLabel(tile % tiling.columns, tile / tiling.columns, tiling.columns, tiling.rows)));
    }
}

void TestPrint::pdfPages_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<QSizeF>("pageMm");
    QTest::newRow("one A4 page") << QSizeF(120, 200) << Paper::A4 << 20.0 << QSizeF(210, 297);
    QTest::newRow("A4 across") << QSizeF(400, 100) << Paper::A4 << 20.0 << QSizeF(297, 210);
    QTest::newRow("A4 upright, 2 x 2") << QSizeF(314.2, 440) << Paper::A4 << 20.0 << QSizeF(210, 297);
    QTest::newRow("Letter across, no overlap") << QSizeF(600, 150) << Paper::Letter << 0.0 << QSizeF(279.4, 215.9);
}

// The PDF has the overview page and then one page for each tile, each of the paper's size; every page holds the
// scale bar, whose frame measures 100 mm in PDF units and holds five black cells of 10 mm, and each tile draws the
// rectangle at 1:1 where its part of the drawing lies, so that the pieces laid over at their overlaps make it whole.
void TestPrint::pdfPages() {
    QFETCH(QSizeF, size);
    QFETCH(Paper, paper);
    QFETCH(double, overlap);
    QFETCH(QSizeF, pageMm);
    const Document document{rectangleFigure(size.width(), size.height()), {"Длина развертки = 314,16 мм", "Шаг"}, {}};
    const PrintOptions options{paper, overlap};
    const Tiling tiling = tileDrawing(drawnExtents(document.figure), options);
    const QList<PdfPage> pages = readPdf(pdfOf(document, options, QStringLiteral("test")));
    QCOMPARE(pages.size(), 1 + tiling.pageCount());
    for (const PdfPage& page : pages) {
        QCOMPARE(page.mediaBox.left(), 0.0);
        QCOMPARE(page.mediaBox.top(), 0.0);
        QVERIFY2(std::abs(page.mediaBox.width() - pageMm.width() * kPointsPerMm) < 1,
                 qPrintable(QString::number(page.mediaBox.width())));
        QVERIFY2(std::abs(page.mediaBox.height() - pageMm.height() * kPointsPerMm) < 1,
                 qPrintable(QString::number(page.mediaBox.height())));
        const QList<QRectF> frames = barFrames(page);
        QCOMPARE(frames.size(), 1);
        QVERIFY2(std::abs(frames[0].width() - 100 * kPointsPerMm) < 0.01,
                 qPrintable(QStringLiteral("the bar is %1 pt").arg(frames[0].width(), 0, 'f', 4)));
        QVERIFY(page.mediaBox.contains(frames[0]));
        const QList<QRectF> cells = barCells(page, frames[0]);
        QCOMPARE(cells.size(), 5);
        for (const QRectF& cell : cells)
            QVERIFY(std::abs(cell.width() - 10 * kPointsPerMm) < 0.01);
    }
    for (qsizetype page = 1; page < pages.size(); ++page) {
        const QRectF tile = tiling.tile(int(page - 1) % tiling.columns, int(page - 1) / tiling.columns);
        const QRectF area = tiling.drawingArea();
        // The drawing's origin on the paper, in millimetres from its top left corner, then in PDF units from the
        // page's lower left corner (Qt gives the page box in whole points and paints from its top).
        const QPointF origin(area.left() - tile.left(), area.top() + tile.bottom());
        const QPointF expected(origin.x() * kPointsPerMm, pages[page].mediaBox.height() - origin.y() * kPointsPerMm);
        int found = 0;
        for (const auto& path : pages[page].paths) {
            const QRectF bounds = boundsOf(path.subpaths.value(0));
            if (path.stroked && path.subpaths.size() == 1 &&
                std::abs(bounds.width() - size.width() * kPointsPerMm) < 0.01 &&
                std::abs(bounds.height() - size.height() * kPointsPerMm) < 0.01) {
                ++found;
                QVERIFY(std::abs(bounds.left() - expected.x()) < 0.01);
                QVERIFY(std::abs(bounds.top() - expected.y()) < 0.01);
            }
        }
        QCOMPARE(found, 1);
    }
}

Q_DECLARE_METATYPE(segmentor::print::PrinterCorrection)
Q_DECLARE_METATYPE(segmentor::output::Layout)

void TestPrint::correctionFromMeasured_data() {
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("message"); // empty: taken
    const QString acrossMessage = u"Измеренная длина поперек листа должна отличаться от 150 мм не более чем на 10 %."_s;
    const QString downMessage = u"Измеренная длина вдоль листа должна отличаться от 250 мм не более чем на 10 %."_s;
    QTest::newRow("true size") << 150.0 << 250.0 << QString();
    QTest::newRow("printed at 98 % and 101 %") << 147.0 << 252.5 << QString();
    QTest::newRow("10 % short, at the bound") << 135.0 << 225.0 << QString();
    QTest::newRow("10 % long, at the bound") << 165.0 << 275.0 << QString();
    QTest::newRow("across just too short") << 134.99 << 250.0 << acrossMessage;
    QTest::newRow("across just too long") << 165.01 << 250.0 << acrossMessage;
    QTest::newRow("down just too short") << 150.0 << 224.99 << downMessage;
    QTest::newRow("down just too long") << 150.0 << 275.01 << downMessage;
    QTest::newRow("across not a number") << std::nan("") << 250.0 << acrossMessage;
    QTest::newRow("down not a number") << 150.0 << std::nan("") << downMessage;
    QTest::newRow("across infinite") << HUGE_VAL << 250.0 << acrossMessage;
    QTest::newRow("down infinite") << 150.0 << -HUGE_VAL << downMessage;
    QTest::newRow("across zero") << 0.0 << 250.0 << acrossMessage;
    QTest::newRow("down zero") << 150.0 << 0.0 << downMessage;
    QTest::newRow("across negative") << -150.0 << 250.0 << acrossMessage;
    QTest::newRow("down negative") << 150.0 << -250.0 << downMessage;
    QTest::newRow("both wrong: across first") << 0.0 << 0.0 << acrossMessage;
}

// The correction is nominal / measured for lengths within 10 % of the nominal ones, the bounds taken.
void TestPrint::correctionFromMeasured() {
    QFETCH(double, across);
    QFETCH(double, down);
    QFETCH(QString, message);
    try {
        const PrinterCorrection correction = print::correctionFromMeasured(across, down);
        QVERIFY2(message.isEmpty(), "no error");
        QCOMPARE(correction.across, kCalibrationAcrossMm / across);
        QCOMPARE(correction.down, kCalibrationDownMm / down);
    } catch (const PrintError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
        QCOMPARE(error.reason(), PrintError::Reason::Calibration);
    }
}

void TestPrint::correctionInForce_data() {
    QTest::addColumn<PrinterCorrection>("correction");
    QTest::addColumn<bool>("taken");
    QTest::newRow("none") << PrinterCorrection{} << true;
    QTest::newRow("the largest measured") << print::correctionFromMeasured(165, 275) << true;
    QTest::newRow("the smallest measured") << print::correctionFromMeasured(135, 225) << true;
    QTest::newRow("across too large") << PrinterCorrection{1.12, 1} << false;
    QTest::newRow("down too small") << PrinterCorrection{1, 0.9} << false;
    QTest::newRow("zero") << PrinterCorrection{0, 1} << false;
    QTest::newRow("negative") << PrinterCorrection{1, -1} << false;
    QTest::newRow("not a number") << PrinterCorrection{std::nan(""), 1} << false;
    QTest::newRow("infinite") << PrinterCorrection{1, HUGE_VAL} << false;
}

// A correction that no measured lengths give, such as one from damaged settings, is refused before anything is
// painted; those that the measured lengths give are printed.
void TestPrint::correctionInForce() {
    QFETCH(PrinterCorrection, correction);
    QFETCH(bool, taken);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        QPdfWriter writer(&buffer);
        paintDocument(writer, {rectangleFigure(100, 50), {}, {}}, {}, correction);
        QVERIFY2(taken, "no error");
    } catch (const PrintError& error) {
        QVERIFY2(!taken, error.what());
        QCOMPARE(QString::fromUtf8(error.what()),
                 u"Поправка принтера должна быть от 90,9 % до 111,1 % поперек и вдоль листа."_s);
        QCOMPARE(error.reason(), PrintError::Reason::Calibration);
    }
}

void TestPrint::correctionText_data() {
    QTest::addColumn<PrinterCorrection>("correction");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << PrinterCorrection{} << ',' << u"без поправки"_s;
    QTest::newRow("comma") << PrinterCorrection{150 / 149.4, 250 / 252.0} << ','
                           << u"поправка: поперек 100,4 %, вдоль 99,2 %"_s;
    QTest::newRow("point") << PrinterCorrection{1.1, 0.9} << '.' << u"поправка: поперек 110.0 %, вдоль 90.0 %"_s;
    QTest::newRow("one of the two") << PrinterCorrection{1, 250 / 245.0} << ','
                                    << u"поправка: поперек 100,0 %, вдоль 102,0 %"_s;
}

void TestPrint::correctionText() {
    QFETCH(PrinterCorrection, correction);
    QFETCH(char, separator);
    QTEST(QString::fromStdString(print::correctionText(correction, separator)), "text");
}

namespace {

// The stroked lines of the page `length` millimetres long along y (`down`) or x, and the places along the line
// of the ticks that start on it, in points.
struct Bar {
    QRectF bounds;
    QList<double> ticks;
};
QList<Bar> barsOn(const PdfPage& page, double length, bool down) {
    const auto along = [down](const QRectF& r) { return down ? r.height() : r.width(); };
    const auto aside = [down](const QRectF& r) { return down ? r.width() : r.height(); };
    QList<Bar> bars;
    for (const auto& path : page.paths) {
        const QRectF bounds = boundsOf(path.subpaths.value(0));
        if (path.stroked && aside(bounds) < 0.01 && std::abs(along(bounds) - length * kPointsPerMm) < 0.01)
            bars << Bar{bounds, {}};
    }
    for (Bar& bar : bars) {
        for (const auto& path : page.paths) {
            const QRectF tick = boundsOf(path.subpaths.value(0));
            const bool starts = down ? std::abs(tick.left() - bar.bounds.left()) < 0.01
                                     : std::abs(tick.bottom() - bar.bounds.bottom()) < 0.01;
            if (path.stroked && along(tick) < 0.01 && aside(tick) > kPointsPerMm && starts)
                bar.ticks << (down ? tick.top() : tick.left());
        }
        std::sort(bar.ticks.begin(), bar.ticks.end());
    }
    return bars;
}

} // namespace

void TestPrint::calibrationPage_data() {
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<QSizeF>("pageMm");
    QTest::addColumn<double>("downFromEdgesMm");
    QTest::newRow("A4") << Paper::A4 << QSizeF(210, 297) << 23.5;
    QTest::newRow("Letter") << Paper::Letter << QSizeF(215.9, 279.4) << 14.7;
}

// One upright page with a bar of 150 mm across and one of 250 mm down, measured in PDF units, each with a tick every
// 10 mm from end to end, clear of the paper's edges, and the table's words: the title with the program's name, what
// to measure beside each bar, and how.
void TestPrint::calibrationPage() {
    QFETCH(Paper, paper);
    QFETCH(QSizeF, pageMm);
    QFETCH(double, downFromEdgesMm);
    const QList<PdfPage> pages = pagesPainted([paper](QPdfWriter& writer) { paintCalibrationPage(writer, paper); });
    QCOMPARE(pages.size(), 1);
    const QRectF media = pages[0].mediaBox;
    QVERIFY(std::abs(media.width() - pageMm.width() * kPointsPerMm) < 1);
    QVERIFY(std::abs(media.height() - pageMm.height() * kPointsPerMm) < 1);
    const QString& text = pages[0].text;
    QVERIFY2(text.contains(QString::fromUtf8(words::kCalibrationTitle).arg(QString::fromUtf8(kProgramTitle))),
             qPrintable(text));
    for (const char* wanted : {words::kMeasureAcross, words::kMeasureDown, words::kCalibrationSteps[0]})
        QVERIFY(text.contains(QString::fromUtf8(wanted)));
    for (const bool down : {false, true}) {
        const double length = down ? kCalibrationDownMm : kCalibrationAcrossMm;
        const QList<Bar> bars = barsOn(pages[0], length, down);
        QCOMPARE(bars.size(), 1);
        const QRectF bar = bars[0].bounds;
        const double least = (down ? downFromEdgesMm : 15) * kPointsPerMm - 0.01;
        QVERIFY(bar.left() >= least && media.width() - bar.right() >= least);
        QVERIFY(bar.top() >= least && media.height() - bar.bottom() >= least);
        const QList<double> ticks = bars[0].ticks;
        QCOMPARE(ticks.size(), qsizetype(length / 10 + 1));
        QCOMPARE(ticks.first(), down ? bar.top() : bar.left());
        for (qsizetype i = 1; i < ticks.size(); ++i)
            QVERIFY(std::abs(ticks[i] - ticks[i - 1] - 10 * kPointsPerMm) < 0.01);
    }
}

namespace {

// The pages of a drawing of the rectangle of `size` (rectangleFigure), painted on the tiling: on every page the scale
// bar and its cells enlarged along the page by the tiling's factors, and on each tile's page the drawing area's frame
// at the paper's 10 mm margins and the rectangle at 1:1, enlarged, where the tile puts it.
void checkCorrectedPages(const QList<PdfPage>& pages, QSizeF size, const Tiling& tiling) {
    const QSizeF enlarged = tiling.enlarged;
    const QSizeF paper = tiling.paperMm();
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QList<QRectF> bars = barFrames(pages[page], enlarged.height());
        QCOMPARE(bars.size(), 1);
        QVERIFY(std::abs(bars[0].width() - 100 * enlarged.width() * kPointsPerMm) < 0.01);
        for (const QRectF& cell : barCells(pages[page], bars[0]))
            QVERIFY(std::abs(cell.width() - 10 * enlarged.width() * kPointsPerMm) < 0.01);
        if (page == 0)
            continue;
        const QRectF tile = tiling.tile(int(page - 1) % tiling.columns, int(page - 1) / tiling.columns);
        // The frame 10 mm from the paper's edges and 12 mm more from its bottom, painted from the page box's top.
        const QRectF frame(10 * kPointsPerMm, pages[page].mediaBox.height() - (paper.height() - 22) * kPointsPerMm,
                           (paper.width() - 20) * kPointsPerMm, (paper.height() - 32) * kPointsPerMm);
        const QRectF area = tiling.drawingArea();
        const QPointF origin((area.left() - tile.left()) * enlarged.width() * kPointsPerMm,
                             pages[page].mediaBox.height() -
                                 (area.top() + tile.bottom()) * enlarged.height() * kPointsPerMm);
        int frames = 0;
        int drawings = 0;
        for (const auto& path : pages[page].paths) {
            const QRectF bounds = boundsOf(path.subpaths.value(0));
            const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.01; };
            frames += int(path.stroked && near(bounds.topLeft(), frame.topLeft()) &&
                          near(bounds.bottomRight(), frame.bottomRight()));
            drawings += int(path.stroked && near(bounds.topLeft(), origin) &&
                            near(bounds.bottomRight(),
                                 origin + QPointF(size.width() * enlarged.width(), size.height() * enlarged.height()) *
                                              kPointsPerMm));
        }
        QCOMPARE(frames, 1);
        QCOMPARE(drawings, 1);
    }
}

} // namespace

void TestPrint::correctedPages_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<PrinterCorrection>("correction");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QSizeF>("enlarged"); // along the page's x and y
    QTest::newRow("uncorrected") << QSizeF(100, 60) << PrinterCorrection{} << QPageLayout::Portrait << QSizeF(1, 1);
    QTest::newRow("upright, printed at 98 % and 101 %") << QSizeF(100, 60) << PrinterCorrection{1 / 0.98, 1 / 1.01}
                                                        << QPageLayout::Portrait << QSizeF(1 / 0.98, 1 / 1.01);
    // 277 / 0.95 x 178 / 1.05 mm of the drawing on a page across; upright, 190 / 1.05 mm across would need two.
    QTest::newRow("across: the factors swap")
        << QSizeF(250, 100) << PrinterCorrection{1.05, 0.95} << QPageLayout::Landscape << QSizeF(0.95, 1.05);
    QTest::newRow("upright, 3 x 2 pages")
        << QSizeF(450, 400) << PrinterCorrection{1.03, 0.97} << QPageLayout::Portrait << QSizeF(1.03, 0.97);
}

// A corrected document enlarges the drawing and the scale bar by exactly the factors along the page; the drawing
// area's frame keeps the 10 mm margins of the paper, so each page shows the drawing area divided by the factors, and
// each tile's part of the drawing lies where its tiling puts it.
void TestPrint::correctedPages() {
    QFETCH(QSizeF, size);
    QFETCH(PrinterCorrection, correction);
    QFETCH(QSizeF, enlarged);
    const Document document{rectangleFigure(size.width(), size.height()), {"Шаг"}, {}};
    const Tiling tiling = tileDrawing(drawnExtents(document.figure), {}, correction);
    QTEST(tiling.orientation, "orientation");
    QCOMPARE(tiling.enlarged, enlarged);
    const QList<PdfPage> pages =
        pagesPainted([&](QPdfWriter& writer) { paintDocument(writer, document, {}, correction); });
    QCOMPARE(pages.size(), 1 + tiling.pageCount());
    QCOMPARE(enlarged, tiling.enlarged);
    checkCorrectedPages(pages, size, tiling);
}

void TestPrint::printerPages_data() {
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<PrinterCorrection>("correction");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("A4 upright, 2 x 2, printed at 98 % and 101 %")
        << Paper::A4 << QSizeF(314.2, 440) << PrinterCorrection{1 / 0.98, 1 / 1.01} << QPageLayout::Portrait;
    QTest::newRow("A4 across") << Paper::A4 << QSizeF(250, 100) << PrinterCorrection{1.05, 0.95}
                               << QPageLayout::Landscape;
    QTest::newRow("Letter upright, uncorrected")
        << Paper::Letter << QSizeF(150, 200) << PrinterCorrection{} << QPageLayout::Portrait;
}

// A window prints through QPrinter in full-page mode with the printer's correction in force: here on QPrinter's own
// PDF output, whose pages have the paper's size and the corrected drawing, frame and scale bar.
void TestPrint::printerPages() {
    QFETCH(Paper, paper);
    QFETCH(QSizeF, size);
    QFETCH(PrinterCorrection, correction);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    const Document document{rectangleFigure(size.width(), size.height()), {"Шаг"}, {}};
    Tiling tiling;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
        tiling = paintDocument(printer, document, {paper, 20}, correction);
    }
    QTEST(tiling.orientation, "orientation");
    QCOMPARE(tiling.pageSize.id(), paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<PdfPage> pages = readPdf(file.readAll());
    QCOMPARE(pages.size(), 1 + tiling.pageCount());
    for (const PdfPage& page : pages) {
        QVERIFY(std::abs(page.mediaBox.width() - tiling.paperMm().width() * kPointsPerMm) < 1);
        QVERIFY(std::abs(page.mediaBox.height() - tiling.paperMm().height() * kPointsPerMm) < 1);
    }
    checkCorrectedPages(pages, size, tiling);
}

void TestPrint::markedDrawing_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QStringList>("heights");
    QTest::newRow("outline") << QList<QPointF>{{0, 0}, {314, 0}, {314, 394}, {157, 435}, {0, 394}, {0, 0}}
                             << QStringList{u"394"_s, u"435"_s, u"394"_s};
    QTest::newRow("raised and fractional") << QList<QPointF>{{10, -5}, {20, 7.25}, {30, -5}} << QStringList{u"12.3"_s};
    QTest::newRow("flat") << QList<QPointF>{{0, 3}, {10, 3}} << QStringList{};
    QTest::newRow("no vertex") << QList<QPointF>{} << QStringList{};
}

// Each vertex above the lowest point gets a marking line down to it and its height as a label.
void TestPrint::markedDrawing() {
    QFETCH(QList<QPointF>, points);
    QFETCH(QStringList, heights);
    output::Polyline polyline;
    for (const QPointF point : points)
        polyline.push_back({point.x(), point.y()});
    const output::Figure figure = print::markedDrawing({polyline}, QLocale(QLocale::English));
    QCOMPARE(figure.paths.size(), std::size_t(1 + heights.size()));
    QCOMPARE(figure.paths[0].layer, output::kCutLayer);
    QVERIFY(figure.paths[0].points == polyline);
    QStringList labels;
    for (const auto& label : figure.labels)
        labels << QString::fromStdString(label.text);
    QCOMPARE(labels, heights);
    for (std::size_t i = 1; i < figure.paths.size(); ++i) {
        const auto& line = figure.paths[i].points;
        QCOMPARE(figure.paths[i].layer, output::kMarkLayer);
        QCOMPARE(line.size(), std::size_t(2));
        QCOMPARE(line[0].x, line[1].x);
        QCOMPARE(QLocale(QLocale::English).toString(line[1].y - line[0].y, 'f', labels[i - 1].contains(u'.') ? 1 : 0),
                 labels[i - 1]);
    }
}

void TestPrint::markedOutlineLabelsNeverOverlap_data() {
    QTest::addColumn<int>("diameter");
    for (const int diameter : {10, 15, 20, 25, 27, 30, 40, 50, 53, 60, 100, 500, 3000})
        QTest::addRow("D %d", diameter) << diameter;
}

// The CAD host's drawing of the outline that the calculator sends has no two labels overlapping, however small the
// pipe.
void TestPrint::markedOutlineLabelsNeverOverlap() {
    QFETCH(int, diameter);
    const ElbowTexts texts{
        std::to_string(diameter), "2", std::to_string(std::max(100, 3 * diameter / 2)), "90", "1", "3"};
    ElbowInput input;
    ElbowResult result;
    ParseElbowInput(texts, ',', input);
    ComputeHalfSegmentGeometry(input, result);
    const output::Figure figure =
        print::markedDrawing({output::toPoints(developmentOutline(result))}, QLocale(QLocale::English));
    QCOMPARE(figure.labels.size(), std::size_t(25));
    if (const auto overlap = segmentor::test::overlappingLabels(figure))
        QFAIL(qPrintable(QString::fromStdString("\"" + overlap->first + "\" overlaps \"" + overlap->second + "\"")));
}

namespace {

output::Figure layoutOf(output::Layout layout, const ElbowTexts& texts) {
    ElbowInput input;
    ElbowResult result;
    ParseElbowInput(texts, ',', input);
    ComputeHalfSegmentGeometry(input, result);
    ComputeSheetMaterial(input, result);
    return output::layoutFigure(layout, result, input, {texts, "01.01.2027", kProgramTitle, ',', {}});
}

// The box of a label (0.6 of its height per character by its height, turned with it) on the tile's page, in
// millimetres from the paper's corner.
QRectF boxOnPage(const output::Label& label, const Tiling& tiling, int column, int row) {
    const QRectF tile = tiling.tile(column, row);
    const QPointF corner = tiling.drawingArea().topLeft();
    QPolygonF box;
    for (const output::Point& p : output::labelBox(label))
        box << corner + QPointF(p.x - tile.left(), tile.bottom() - p.y);
    return box.boundingRect();
}

bool meets(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

Q_DECLARE_METATYPE(segmentor::output::Figure)

void TestPrint::overlapMarksKeepClearOfLabels_data() {
    QTest::addColumn<output::Figure>("figure");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<PrinterCorrection>("correction");
    const ElbowTexts defaults = kDefaultElbowTexts;
    QTest::newRow("default template, A4")
        << layoutOf(output::Layout::Template, defaults) << Paper::A4 << 20.0 << PrinterCorrection{};
    QTest::newRow("default template, Letter")
        << layoutOf(output::Layout::Template, defaults) << Paper::Letter << 20.0 << PrinterCorrection{};
    QTest::newRow("both, A4, wide overlap") << layoutOf(output::Layout::Both, {"219", "6", "300", "45", "2", "2,5"})
                                            << Paper::A4 << 60.0 << PrinterCorrection{};
    QTest::newRow("both, Letter, no overlap") << layoutOf(output::Layout::Both, {"219", "6", "300", "45", "2", "2,5"})
                                              << Paper::Letter << 0.0 << PrinterCorrection{};
    QTest::newRow("small pipe, A4") << layoutOf(output::Layout::Both, {"20", "1", "100", "90", "1", "3"}) << Paper::A4
                                    << 20.0 << PrinterCorrection{};
    QTest::newRow("wide pipe, Letter") << layoutOf(output::Layout::Template, {"1000", "5", "1500", "90", "2", "3"})
                                       << Paper::Letter << 20.0 << PrinterCorrection{};
    QTest::newRow("both, A4, corrected") << layoutOf(output::Layout::Both, {"219", "6", "300", "45", "2", "2,5"})
                                         << Paper::A4 << 20.0 << PrinterCorrection{1.08, 0.93};
}

// On every tile no cross (its circle and arms) meets a label's box and no dashed trim line passes within 1 mm of
// one; each overlap keeps crosses, at the same points of the drawing on both of its pages.
void TestPrint::overlapMarksKeepClearOfLabels() {
    QFETCH(output::Figure, figure);
    QFETCH(Paper, paper);
    QFETCH(double, overlap);
    QFETCH(PrinterCorrection, correction);
    const Tiling tiling = tileDrawing(drawnExtents(figure), {paper, overlap}, correction);
    QVERIFY(tiling.pageCount() > 1);
    const double reach = 6; // the arms of a cross
    std::vector<std::vector<QPointF>> crossesOnDrawing(std::size_t(tiling.pageCount()));
    for (int row = 0; row < tiling.rows; ++row) {
        for (int column = 0; column < tiling.columns; ++column) {
            const OverlapMarks marks = overlapMarks(figure, tiling, column, row);
            QVERIFY(!marks.crosses.empty());
            QVERIFY(!marks.trimLines.empty());
            for (const output::Label& label : figure.labels) {
                const QRectF box = boxOnPage(label, tiling, column, row);
                for (const QPointF& cross : marks.crosses)
                    QVERIFY2(!meets(QRectF(cross - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), box),
                             label.text.c_str());
                const QRectF kept = box.adjusted(-1, -1, 1, 1);
                for (const QLineF& line : marks.trimLines)
                    QVERIFY2(!meets(QRectF(line.p1(), line.p2()).normalized(), kept), label.text.c_str());
            }
            const QRectF tile = tiling.tile(column, row);
            const QPointF corner = tiling.drawingArea().topLeft();
            for (const QPointF& cross : marks.crosses)
                crossesOnDrawing[std::size_t(row * tiling.columns + column)].push_back(
                    QPointF(tile.left() + cross.x() - corner.x(), tile.bottom() - (cross.y() - corner.y())));
        }
    }
    // A cross on the overlap of two pages is on both.
    for (std::size_t page = 0; page < crossesOnDrawing.size(); ++page) {
        for (const QPointF& cross : crossesOnDrawing[page]) {
            int pages = 0;
            for (const auto& others : crossesOnDrawing)
                pages += int(std::any_of(others.begin(), others.end(), [&](const QPointF& other) {
                    return std::abs(other.x() - cross.x()) < 1e-6 && std::abs(other.y() - cross.y()) < 1e-6;
                }));
            QVERIFY(pages >= 2);
        }
    }
}

// The PDF embeds the first face that the system has of those the drawings name, the same on Windows (Arial) as on
// Linux (its metric twin), never a face that a generic name such as "sans-serif" stands for.
void TestPrint::theFaceIsTheFirstOfTheNamedOnes() {
    const QStringList families = QFontDatabase::families();
    QString expected;
    for (const QString& family :
         {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        if (families.contains(family)) {
            expected = family;
            break;
        }
    }
    if (expected.isEmpty())
        QSKIP("the system has none of the named faces");
    const QByteArray pdf = pdfOf({rectangleFigure(100, 100), {"Шаг"}, {}}, {}, QStringLiteral("test"));
    const QByteArray name = "/BaseFont /" + expected.remove(u' ').toLatin1();
    QVERIFY2(pdf.contains(name), pdf.mid(pdf.indexOf("/BaseFont"), 40).constData());
}

// The print library's table is the output library's rows, writing the document's figure as they do, then PDF, whose
// file holds the document's pages; every row writes its file through the atomic writer.
void TestPrint::tableAddsPdfToTheOutputs() {
    const std::span<const output::Writer> outputs = output::writers();
    const std::span<const Writer> rows = writers();
    QCOMPARE(rows.size(), outputs.size() + 1);
    const Document document{rectangleFigure(100, 50), {"Сегментор"}, {}};
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString path = folder.filePath(u"drawing."_s + QString::fromUtf8(rows[i].extension.data()));
        writeDocument(rows[i], path, document, {}, QStringLiteral("Отвод"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (i < outputs.size()) {
            QCOMPARE(rows[i].name, outputs[i].name);
            QCOMPARE(rows[i].extension, outputs[i].extension);
            QCOMPARE(rows[i].caption, outputs[i].caption);
            QCOMPARE(bytes, QByteArray::fromStdString(outputs[i].bytesOf(document.figure)));
        } else {
            QCOMPARE(rows[i].name, "pdf");
            QCOMPARE(rows[i].extension, "pdf");
            QCOMPARE(rows[i].caption, "PDF (*.pdf)");
            QCOMPARE(readPdf(bytes).size(), 2); // the overview and the one tile
        }
    }
    QCOMPARE(writerNamed("pdf"), &rows.back());
    QCOMPARE(writerNamed("png"), nullptr);
}

// A file in a folder that is not there gives the atomic writer's error for every row, and no file.
void TestPrint::tableRowFailureIsReported() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const Writer& row : writers()) {
        QVERIFY_THROWS_EXCEPTION(FileError, writeDocument(row, folder.filePath(QStringLiteral("missing/drawing")),
                                                          Document{rectangleFigure(100, 50), {}, {}}, {}, {}));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

void TestPrint::assemblyPageComesFirst_data() {
    QTest::addColumn<output::Layout>("layout");
    QTest::newRow("template") << output::Layout::Template;
    QTest::newRow("both") << output::Layout::Both;
}

// An elbow's drawing with the assembled elbow has one page more, the first: the view reduced to fit, its scale
// written with a comma in the footer, and no overview, which the next page has.
void TestPrint::assemblyPageComesFirst() {
    QFETCH(output::Layout, layout);
    ElbowRequest request{kDefaultElbowTexts, ',', DevelopedSurface::Outside, layout, false, "01.01.2027"};
    const ElbowDrawing without = elbowDrawing(request);
    QVERIFY(!without.document.assembly);
    request.withAssembly = true;
    const ElbowDrawing with = elbowDrawing(request);
    QVERIFY(with.document.assembly);
    const QList<PdfPage> before = readPdf(pdfOf(without.document, {}, without.title));
    const QList<PdfPage> after = readPdf(pdfOf(with.document, {}, with.title));
    QCOMPARE(after.size(), before.size() + 1);
    const QString overview = QString::fromUtf8(words::kOverview).split(QStringLiteral("%1")).front();
    const QString scale = QString::fromUtf8(words::kAssemblyScale).split(QStringLiteral("%1")).front();
    QVERIFY(after[0].text.contains(QRegularExpression(QRegularExpression::escape(scale) + u"[0-9]+,[0-9]"_s)));
    QVERIFY(!after[0].text.contains(overview));
    QVERIFY(after[1].text.contains(overview));
    QCOMPARE(after[1].text, before[0].text);
    QVERIFY(!before[0].text.contains(scale));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
