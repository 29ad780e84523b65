// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the file formats: each row's file read back by an independent reader (ezdxf, python3's xml.etree,
// Inkscape where it is installed), the SVG's drawing against the DXF's, and the rows' failures.

#include "drawing_fixture.h"
#include "expected_outline.h"
#include "ezdxf_reader.h"
#include "svg_reader.h"

#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "output/file_error.h"
#include "output/layouts.h"
#include "output/svg.h"
#include "output/writers.h"
#include "segmentor/version.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::output;
using namespace segmentor::output::test;

namespace {

#ifdef Q_OS_WIN
constexpr int kMissingFolder = 3; // ERROR_PATH_NOT_FOUND
#else
constexpr int kMissingFolder = ENOENT;
#endif

#ifdef SEGMENTOR_PYTHON3

// The DXF's entities on one layer, in their order.
QJsonArray entitiesOn(const QJsonObject& dxf, const QString& layer, const QString& type) {
    QJsonArray found;
    for (const QJsonValue& entity : dxf[QStringLiteral("entities")].toArray())
        if (entity[QStringLiteral("layer")].toString() == layer && entity[QStringLiteral("type")].toString() == type)
            found.append(entity);
    return found;
}

// The view box that the SVG should have: the paths and the labels' boxes, kSvgMarginMm around them, y down.
std::array<double, 4> expectedView(const Figure& figure) {
    std::vector<Polyline> drawn;
    for (const Path& path : figure.paths)
        drawn.push_back(path.points);
    for (const Label& label : figure.labels) {
        const auto box = labelBox(label);
        drawn.emplace_back(box.begin(), box.end());
    }
    const Extents e = extentsOf(drawn).value_or(Extents{});
    return {e.min.x - kSvgMarginMm, -e.max.y - kSvgMarginMm, e.width() + 2 * kSvgMarginMm,
            e.height() + 2 * kSvgMarginMm};
}

QString writtenFile(const QTemporaryDir& folder, const Writer& writer, const Figure& figure) {
    const QString path = folder.filePath(
        u"drawing."_s + QString::fromLatin1(writer.extension.data(), qsizetype(writer.extension.size())));
    writeFigure(writer, toPath(path), figure);
    return path;
}

// The number of a length such as "12.5mm"; NaN for one in other units.
double millimetres(const QString& length) {
    return length.endsWith(QStringLiteral("mm")) ? length.chopped(2).toDouble() : std::nan("");
}

// The angle and the centre of a transform "rotate(a x y)"; none for no transform, NaN for another one.
std::vector<double> rotationOf(const QString& transform) {
    if (transform.isEmpty())
        return {};
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^rotate\\((\\S+) (\\S+) (\\S+)\\)$")).match(transform);
    if (!match.hasMatch())
        return {std::nan("")};
    return {match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble()};
}

#endif

} // namespace

Q_DECLARE_METATYPE(Figure)

class TestWriters : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsTheFormats();
#ifdef SEGMENTOR_PYTHON3
    void svgDrawsWhatTheDxfDraws_data();
    void svgDrawsWhatTheDxfDraws();
    void inkscapeSeesTheSize();
#endif
    void textsAreEscaped_data();
    void textsAreEscaped();
    void failureIsReported();
};

void TestWriters::tableHoldsTheFormats() {
    const std::span<const Writer> rows = writers();
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].name, "dxf");
    QCOMPARE(rows[0].extension, "dxf");
    QCOMPARE(rows[0].caption, "DXF (*.dxf)");
    QCOMPARE(rows[1].name, "svg");
    QCOMPARE(rows[1].extension, "svg");
    QCOMPARE(rows[1].caption, "SVG (*.svg)");
    QCOMPARE(writerNamed("svg"), &rows[1]);
    QCOMPARE(writerNamed("pdf"), nullptr);
}

#ifdef SEGMENTOR_PYTHON3
void TestWriters::svgDrawsWhatTheDxfDraws_data() {
    QTest::addColumn<Figure>("figure");
    QTest::newRow("template") << layoutOf(Layout::Template);
    QTest::newRow("sheet") << layoutOf(Layout::Sheet);
    QTest::newRow("both") << layoutOf(Layout::Both);
    QTest::newRow("assembly") << layoutOf(Layout::Assembly);
    // Texts that XML cannot hold as they are (markup, a line break, bytes that are not UTF-8), aligned and turned.
    Figure texts;
    texts.paths.push_back({kCutLayer, defaultOutline()});
    texts.labels.push_back({kTextLayer, {10, 20}, 2.5, "a < b & \"c\" > d", Label::Align::Left, 0});
    texts.labels.push_back({kTextLayer, {-5, 7.5}, 3.5, "две\nстроки", Label::Align::Centre, 90});
    texts.labels.push_back({kMarkLayer, {100, -3}, 5, "\xff\xfe Сегментор", Label::Align::Right, -30});
    QTest::newRow("texts") << texts;
    QTest::newRow("empty") << Figure{};
}

// Each row's file is read by its reader: the DXF by ezdxf, whose audit finds no error, the SVG by xml.etree. The SVG
// is sized in millimetres as its view box, which holds what is drawn with the margin; it has one group for each
// layer, drawn in the layer's colour, in which the polylines are the DXF's (y negated) and the texts are the DXF's
// with their places, heights, alignments and turns.
void TestWriters::svgDrawsWhatTheDxfDraws() {
    QFETCH(Figure, figure);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QJsonObject dxf = readWithEzdxf(SEGMENTOR_PYTHON3, writtenFile(folder, *writerNamed("dxf"), figure));
    QVERIFY(!dxf.isEmpty());
    QCOMPARE(dxf[QStringLiteral("errors")].toArray(), QJsonArray());
    const QJsonObject svg = readWithXmlEtree(SEGMENTOR_PYTHON3, writtenFile(folder, *writerNamed("svg"), figure));
    QVERIFY(!svg.isEmpty());
    QCOMPARE(svg[QStringLiteral("root")].toString(), QStringLiteral("{http://www.w3.org/2000/svg}svg"));

    const std::array<double, 4> view = expectedView(figure);
    const QJsonArray viewBox = svg[QStringLiteral("viewBox")].toArray();
    QCOMPARE(viewBox.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(viewBox[i].toDouble() - view[std::size_t(i)]) < 1e-9, qPrintable(QString::number(i)));
    QCOMPARE(millimetres(svg[QStringLiteral("width")].toString()), viewBox[2].toDouble());
    QCOMPARE(millimetres(svg[QStringLiteral("height")].toString()), viewBox[3].toDouble());

    const std::map<QString, QString> colours{{QString::fromUtf8(kCutLayer), u"#FF0000"_s},
                                             {QString::fromUtf8(kMarkLayer), u"#0000FF"_s},
                                             {QString::fromUtf8(kTextLayer), u"#000000"_s}};
    const QJsonArray groups = svg[QStringLiteral("groups")].toArray();
    const std::vector<std::string> layers = layerNames(figure);
    QCOMPARE(groups.size(), qsizetype(layers.size()));
    std::size_t pathsSeen = 0, textsSeen = 0;
    for (const QJsonValue& group : groups) {
        const QString layer = group[QStringLiteral("id")].toString();
        QCOMPARE(group[QStringLiteral("label")].toString(), layer);
        QCOMPARE(group[QStringLiteral("mode")].toString(), QStringLiteral("layer"));
        QCOMPARE(group[QStringLiteral("stroke")].toString(), colours.at(layer));

        const QJsonArray dxfLines = entitiesOn(dxf, layer, QStringLiteral("LWPOLYLINE"));
        const QJsonArray svgLines = group[QStringLiteral("polylines")].toArray();
        QCOMPARE(svgLines.size(), dxfLines.size());
        for (qsizetype i = 0; i < svgLines.size(); ++i) {
            const QJsonArray dxfPoints = dxfLines[i][QStringLiteral("points")].toArray();
            const QJsonArray svgPoints = svgLines[i].toArray();
            QCOMPARE(svgPoints.size(), dxfPoints.size());
            for (qsizetype j = 0; j < svgPoints.size(); ++j)
                QVERIFY2(std::abs(svgPoints[j][0].toDouble() - dxfPoints[j][0].toDouble()) < 1e-6 &&
                             std::abs(svgPoints[j][1].toDouble() + dxfPoints[j][1].toDouble()) < 1e-6,
                         qPrintable(QStringLiteral("%1: polyline %2, point %3").arg(layer).arg(i).arg(j)));
        }
        pathsSeen += std::size_t(svgLines.size());

        const QJsonArray dxfTexts = entitiesOn(dxf, layer, QStringLiteral("TEXT"));
        const QJsonArray svgTexts = group[QStringLiteral("texts")].toArray();
        QCOMPARE(svgTexts.size(), dxfTexts.size());
        for (qsizetype i = 0; i < svgTexts.size(); ++i) {
            const QJsonValue d = dxfTexts[i], s = svgTexts[i];
            QCOMPARE(s[QStringLiteral("text")].toString(), d[QStringLiteral("text")].toString());
            QCOMPARE(s[QStringLiteral("x")].toDouble(), d[QStringLiteral("at")][0].toDouble());
            QCOMPARE(s[QStringLiteral("y")].toDouble(), -d[QStringLiteral("at")][1].toDouble());
            QCOMPARE(s[QStringLiteral("size")].toDouble(), d[QStringLiteral("height")].toDouble());
            QCOMPARE(s[QStringLiteral("fill")].toString(), colours.at(layer));
            const QStringList anchors{u"start"_s, u"middle"_s, u"end"_s};
            QCOMPARE(s[QStringLiteral("anchor")].toString(), anchors[d[QStringLiteral("halign")].toInt()]);
            const double rotation = d[QStringLiteral("rotation")].toDouble();
            const std::vector<double> turn = rotation == 0
                                                 ? std::vector<double>{}
                                                 : std::vector<double>{-rotation, s[QStringLiteral("x")].toDouble(),
                                                                       s[QStringLiteral("y")].toDouble()};
            QCOMPARE(rotationOf(s[QStringLiteral("transform")].toString()), turn);
        }
        textsSeen += std::size_t(svgTexts.size());
    }
    QCOMPARE(pathsSeen, figure.paths.size());
    QCOMPARE(textsSeen, figure.labels.size());
}

// Inkscape takes the millimetres for what they are: what it measures of a drawing of lines alone is the lines'
// extents and their width (0.1 mm), in pixels of 96 to the inch.
void TestWriters::inkscapeSeesTheSize() {
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    if (inkscape.isEmpty())
        QSKIP("Inkscape is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Figure figure{{{kCutLayer, defaultOutline()}}, {}};
    QProcess query;
    query.start(inkscape, {QStringLiteral("--query-width"), QStringLiteral("--query-height"),
                           writtenFile(folder, *writerNamed("svg"), figure)});
    QVERIFY(query.waitForFinished(60000));
    const QStringList sizes = QString::fromLatin1(query.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(sizes.size(), 2);
    const Extents extents = *extentsOf(figure);
    const double pixelsPerMm = 96 / 25.4;
    QVERIFY2(std::abs(sizes[0].toDouble() - (extents.width() + 0.1) * pixelsPerMm) < 0.01, qPrintable(sizes[0]));
    QVERIFY2(std::abs(sizes[1].toDouble() - (extents.height() + 0.1) * pixelsPerMm) < 0.01, qPrintable(sizes[1]));
}
#endif

void TestWriters::textsAreEscaped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << QByteArray("Шаг 13,090") << QByteArray("Шаг 13,090");
    QTest::newRow("markup") << QByteArray("<a href=\"x\">&amp;</a>")
                            << QByteArray("&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;");
    QTest::newRow("apostrophe") << QByteArray("it's") << QByteArray("it's");
    QTest::newRow("line breaks and tab") << QByteArray("a\tb\r\nc") << QByteArray("a&#x9;b&#xD;&#xA;c");
    QTest::newRow("controls XML cannot hold") << QByteArray("a\x01\x1f"
                                                            "b")
                                              << QByteArray("a\xef\xbf\xbd\xef\xbf\xbd"
                                                            "b");
    QTest::newRow("delete and C1") << QByteArray("\x7f\xc2\x85") << QByteArray("&#x7F;&#x85;");
    QTest::newRow("not characters") << QByteArray("\xef\xbf\xbe\xef\xbf\xbf") << QByteArray("\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("beyond 16 bits") << QByteArray("\xf0\x9d\x94\x87") << QByteArray("\xf0\x9d\x94\x87");
    QTest::newRow("invalid bytes") << QByteArray("\xff\xfe") << QByteArray("\xef\xbf\xbd\xef\xbf\xbd");
    // One U+FFFD for each byte: the second byte of either is already out of its lead's range.
    QTest::newRow("overlong solidus") << QByteArray("\xe0\x80\xaf")
                                      << QByteArray("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("cut sequence") << QByteArray("ab\xd0") << QByteArray("ab\xef\xbf\xbd");
}

// What XML gives a meaning is written as an entity or a reference, what it cannot hold and what is no UTF-8 as the
// replacement character; the label's text and its layer's name in the file are escaped so.
void TestWriters::textsAreEscaped() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(QByteArray::fromStdString(xmlEscaped(text.toStdString())), escaped);
    Figure figure;
    figure.labels.push_back({text.toStdString(), {0, 0}, 2.5, text.toStdString()});
    const std::string svg = svgText(figure);
    QVERIFY(svg.find('>' + escaped.toStdString() + "</text>") != std::string::npos);
    QVERIFY(svg.find("<g id=\"" + escaped.toStdString() + "\" inkscape:label=\"" + escaped.toStdString() + '"') !=
            std::string::npos);
    QVERIFY(QString::fromUtf8(svg).toUtf8() == QByteArray::fromStdString(svg));
}

// A row's file that cannot be written is reported with the system's reason, and nothing is left behind.
void TestWriters::failureIsReported() {
    for (const Writer& writer : writers()) {
        QTemporaryDir folder;
        try {
            writeFigure(writer, toPath(folder.filePath(QStringLiteral("missing/drawing"))),
                        Figure{{{kCutLayer, defaultOutline()}}, {}});
            QFAIL("no error for a file in a missing folder");
        } catch (const FileError& error) {
            QCOMPARE(error.code(), kMissingFolder);
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromStdString(systemErrorText(kMissingFolder)));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"
