// SPDX-License-Identifier: GPL-3.0-or-later
// The painting of the CAD host's drawing view, against a reference that draws the millimetre grid as one-pixel lines
// of the pen, the way the view drew it before it filled one-pixel rectangles instead.

#include "outline.h"

#include "cadhost/drawing.h"
#include "cadhost/drawingview.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace segmentor::cadhost;
using namespace segmentor::cadhost::test;

namespace {

const QColor kMinorGrid{0x2c, 0x33, 0x3c};
const QColor kMajorGrid{0x3e, 0x47, 0x53};

// The view with its grid drawn line by line: each line from edge to edge with a cosmetic pen, translucent while the
// finer lines fade in.
class LineGridView : public DrawingView {
public:
    using DrawingView::DrawingView;

protected:
    void paintGrid(QPainter& painter) const override {
        const double step = gridStep();
        const double spacing = step * scale();
        QColor minor = kMinorGrid;
        minor.setAlphaF(std::clamp((spacing - kMinGridSpacing) / 40, 0.5, 1.0));
        const Point bottomLeft = toDrawing(QPointF(0, height()));
        const Point topRight = toDrawing(QPointF(width(), 0));
        const auto drawLines = [&](double from, double to, bool vertical) {
            const double first = std::floor(from / step);
            const int count = static_cast<int>(std::min((to - from) / step + 2, 10000.0));
            for (int i = 0; i < count; ++i) {
                const double index = first + i;
                painter.setPen(QPen(std::fmod(index, 10) == 0 ? kMajorGrid : minor, 0));
                const double at = index * step;
                if (vertical) {
                    const double x = toScreen({at, 0}).x();
                    painter.drawLine(QLineF(x, 0, x, height()));
                } else {
                    const double y = toScreen({0, at}).y();
                    painter.drawLine(QLineF(0, y, width(), y));
                }
            }
        };
        drawLines(bottomLeft.x, topRight.x, true);
        drawLines(bottomLeft.y, topRight.y, false);
    }
};

// Where two pictures first differ, for the failure message.
QByteArray firstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size())
        return "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .toLatin1();
    return "formats differ";
}

// The distinct colours of the picture's pixels.
int colourCount(const QImage& image) {
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); ++x)
            if (!colours.contains(image.pixel(x, y)))
                colours << image.pixel(x, y);
    return int(colours.size());
}

} // namespace

class TestDrawingView : public QObject {
    Q_OBJECT

private slots:
    void gridIsPaintedAsLinesWere_data();
    void gridIsPaintedAsLinesWere();
};

void TestDrawingView::gridIsPaintedAsLinesWere_data() {
    QTest::addColumn<QSize>("size");
    // Pixels between the finer lines; 0 for the view that shows the whole drawing. Closer than 50 pixels apart the
    // finer lines are translucent.
    QTest::addColumn<double>("spacing");
    for (const QSize size : {QSize(600, 400), QSize(800, 600), QSize(1024, 768), QSize(1280, 720), QSize(1366, 768),
                             QSize(1920, 1080), QSize(2560, 1440), QSize(5000, 3000)})
        for (const double spacing : {0.0, 20.0, 35.0, 72.5})
            QTest::addRow("%dx%d, spacing %g", size.width(), size.height(), spacing) << size << spacing;
}

void TestDrawingView::gridIsPaintedAsLinesWere() {
    QFETCH(QSize, size);
    QFETCH(double, spacing);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    drawing.sendCommand(kDefaultOutlineCommand);
    DrawingView view(drawing);
    LineGridView reference(drawing);
    for (DrawingView* each : {&view, static_cast<DrawingView*>(&reference)}) {
        each->resize(size);
        each->zoomExtents();
        // Zoomed about a point off the centre, so that the axes and the outline move too.
        if (spacing > 0)
            each->zoomAt(QPointF(size.width() / 3.0, size.height() / 4.0),
                         spacing / (each->gridStep() * each->scale()));
        each->setMarkedVertices({kDefaultOutline[1], kDefaultOutline[14]});
    }
    QCOMPARE(view.scale(), reference.scale());
    if (spacing > 0)
        QVERIFY(std::abs(view.gridStep() * view.scale() - spacing) < 1e-9 * spacing);
    const QImage painted = view.grab().toImage();
    const QImage expected = reference.grab().toImage();
    QVERIFY2(painted == expected, firstDifference(painted, expected).constData());
    // The picture holds more than the background and two grid colours: the crossings, the axes, the outline.
    QVERIFY(colourCount(painted) > 6);
}

QTEST_MAIN(TestDrawingView)
#include "tst_drawingview.moc"
