// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF writer, read back by an independent reader (ezdxf) that also audits the files.

#include "drawing_fixture.h"
#include "expected_outline.h"
#include "ezdxf_reader.h"

#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "output/dxf.h"
#include "output/file_error.h"
#include "output/layouts.h"
#include "segmentor/version.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::output;
using namespace segmentor::output::test;

namespace {

#ifdef SEGMENTOR_PYTHON3
// The files are read back where python3-ezdxf is, on the build machine; under Wine only the bytes are compared.

// Equal up to the 16 decimals that a DXF real keeps.
bool near(const Point& a, const Point& b) {
    const auto close = [](double u, double v) { return std::abs(u - v) <= 1e-15 * std::max(1.0, std::abs(v)); };
    return close(a.x, b.x) && close(a.y, b.y);
}

#endif

// The system's error code for a file in a folder that is not there.
#ifdef Q_OS_WIN
constexpr int kMissingFolder = 3; // ERROR_PATH_NOT_FOUND
#else
constexpr int kMissingFolder = ENOENT;
#endif

} // namespace

Q_DECLARE_METATYPE(Figure)

class TestDxfWriter : public QObject {
    Q_OBJECT

private slots:
#ifdef SEGMENTOR_PYTHON3
    void readersFindWhatWasWritten_data();
    void readersFindWhatWasWritten();
    void layersHaveTheirColours();
#endif
    void textsHoldNoDefaultGroups();
    void textsAreEscaped_data();
    void textsAreEscaped();
    void hostDrawingKeepsItsBytes();
    void failureIsReported();
};

#ifdef SEGMENTOR_PYTHON3
void TestDxfWriter::readersFindWhatWasWritten_data() {
    QTest::addColumn<Figure>("figure");
    QTest::newRow("template") << layoutOf(Layout::Template);
    QTest::newRow("sheet") << layoutOf(Layout::Sheet);
    QTest::newRow("assembly") << layoutOf(Layout::Assembly);
    QTest::newRow("negative short side") << layoutOf(Layout::Template, {"100", "1", "30", "90", "1", "3"});
    QTest::newRow("wide pipe") << layoutOf(Layout::Sheet, {"1000", "5", "1500", "90", "2", "3"});
    // Texts that a DXF group cannot hold as they are: a line break, a backslash, a character beyond 16 bits, bytes
    // that are not UTF-8, and an angle.
    Figure odd;
    odd.paths.push_back({kCutLayer, defaultOutline()});
    for (const char* text : {"две\nстроки", "C:\\temp\\U+0041", "труба 𝔇", "\xff\xfe bytes", "угол 90°"})
        odd.labels.push_back({kTextLayer, {10, 20}, 2.5, text, Label::Align::Right, 30});
    QTest::newRow("texts") << odd;
    // Centred and right-aligned texts, level and turned.
    Figure aligned;
    for (const double angle : {0.0, 90.0, 30.0, -45.0})
        for (const auto align : {Label::Align::Left, Label::Align::Centre, Label::Align::Right})
            aligned.labels.push_back({kTextLayer, {12.5, -7}, 3.5, "Длина 314,16", align, angle});
    QTest::newRow("aligned") << aligned;
    QTest::newRow("empty") << Figure{};
}

// ezdxf reads an AutoCAD 2000 file in millimetres that its audit finds sound, with layer 0 and the figure's
// layers, one LWPOLYLINE for each path and one TEXT for each label, with their points, texts and placings.
void TestDxfWriter::readersFindWhatWasWritten() {
    QFETCH(Figure, figure);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("drawing.dxf"));
    writeDxf(toPath(path), figure);
    const QJsonObject read = readWithEzdxf(SEGMENTOR_PYTHON3, path);
    QVERIFY(!read.isEmpty());
    QCOMPARE(read[QStringLiteral("version")].toString(), QStringLiteral("AC1015"));
    QCOMPARE(read[QStringLiteral("units")].toInt(), 4);
    QCOMPARE(read[QStringLiteral("measurement")].toInt(), 1);
    QCOMPARE(read[QStringLiteral("errors")].toArray(), QJsonArray());
    for (const QJsonValue& fix : read[QStringLiteral("fixes")].toArray())
        QCOMPARE(fix.toInt(), kOwnerHandleRepair);

    std::set<QString> layers{QStringLiteral("0")};
    for (const Path& p : figure.paths)
        layers.insert(QString::fromStdString(p.layer));
    for (const Label& l : figure.labels)
        layers.insert(QString::fromStdString(l.layer));
    std::set<QString> readLayers;
    for (const QJsonValue& layer : read[QStringLiteral("layers")].toArray())
        readLayers.insert(layer.toString());
    // ezdxf adds AutoCAD's own layer Defpoints when it reads a file.
    readLayers.erase(QStringLiteral("Defpoints"));
    QCOMPARE(readLayers, layers);

    const QJsonArray entities = read[QStringLiteral("entities")].toArray();
    QCOMPARE(entities.size(), qsizetype(figure.paths.size() + figure.labels.size()));
    for (std::size_t i = 0; i < figure.paths.size(); ++i) {
        const QJsonValue entity = entities[qsizetype(i)];
        QCOMPARE(entity[QStringLiteral("type")].toString(), QStringLiteral("LWPOLYLINE"));
        QCOMPARE(entity[QStringLiteral("layer")].toString(), QString::fromStdString(figure.paths[i].layer));
        Polyline points;
        for (const QJsonValue& point : entity[QStringLiteral("points")].toArray())
            points.push_back({point[0].toDouble(), point[1].toDouble()});
        QCOMPARE(points.size(), figure.paths[i].points.size());
        for (std::size_t j = 0; j < points.size(); ++j)
            QVERIFY2(near(points[j], figure.paths[i].points[j]), qPrintable(u"path %1, point %2"_s.arg(i).arg(j)));
    }
    for (std::size_t i = 0; i < figure.labels.size(); ++i) {
        const Label& label = figure.labels[i];
        const QJsonValue entity = entities[qsizetype(figure.paths.size() + i)];
        QCOMPARE(entity[QStringLiteral("type")].toString(), QStringLiteral("TEXT"));
        QCOMPARE(entity[QStringLiteral("layer")].toString(), QString::fromStdString(label.layer));
        // Bytes that are not UTF-8 come back as the replacement character, a character beyond 16 bits as one too.
        QString expected = QString::fromUtf8(label.text);
        expected.replace(QStringLiteral("𝔇"), QStringLiteral("\uFFFD"));
        QCOMPARE(entity[QStringLiteral("text")].toString(), expected);
        QCOMPARE(entity[QStringLiteral("height")].toDouble(), label.heightMm);
        // A style of a TrueType font with Cyrillic letters.
        QCOMPARE(entity[QStringLiteral("style")].toString(), QStringLiteral("unicode"));
        QCOMPARE(entity[QStringLiteral("font")].toString(), QStringLiteral("arial.ttf"));
        QCOMPARE(entity[QStringLiteral("rotation")].toDouble(), label.angleDeg);
        QCOMPARE(entity[QStringLiteral("halign")].toInt(), int(label.align));
        QCOMPARE(entity[QStringLiteral("at")][0].toDouble(), label.at.x);
        QCOMPARE(entity[QStringLiteral("at")][1].toDouble(), label.at.y);
        // The insertion point, for readers that ignore the alignment point: where the letters start, the anchor
        // less the text's width (0.6 of the height per character) times 1/2 when centred and 1 when right-aligned.
        const double shift = label.align == Label::Align::Left ? 0 : label.align == Label::Align::Centre ? 0.5 : 1;
        const double width = 0.6 * label.heightMm * QString::fromUtf8(label.text).toUcs4().size();
        const double angle = label.angleDeg * M_PI / 180;
        const Point insert{entity[QStringLiteral("insert")][0].toDouble(),
                           entity[QStringLiteral("insert")][1].toDouble()};
        QVERIFY2(std::abs(insert.x - (label.at.x - shift * width * std::cos(angle))) < 1e-9 &&
                     std::abs(insert.y - (label.at.y - shift * width * std::sin(angle))) < 1e-9,
                 qPrintable(QStringLiteral("text %1 at %2,%3").arg(i).arg(insert.x).arg(insert.y)));
    }
}

// What is cut is red (1), what is marked blue (5), the texts and layer 0 white (7, black on paper).
void TestDxfWriter::layersHaveTheirColours() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("drawing.dxf"));
    writeDxf(toPath(path), layoutOf(Layout::Template));
    const QJsonObject colours = readWithEzdxf(SEGMENTOR_PYTHON3, path)[QStringLiteral("colours")].toObject();
    QCOMPARE(colours[QStringLiteral("CUT")].toInt(), 1);
    QCOMPARE(colours[QStringLiteral("MARK")].toInt(), 5);
    QCOMPARE(colours[QStringLiteral("TEXT")].toInt(), 7);
    QCOMPARE(colours[QStringLiteral("0")].toInt(), 7);
}

#endif

namespace {

// The groups of a DXF text, code and value, from `from` up to the next entity.
std::vector<std::pair<int, std::string>> groupsOf(const std::string& dxf, std::size_t& from) {
    std::vector<std::pair<int, std::string>> groups;
    std::istringstream lines(dxf.substr(from));
    std::string code;
    std::string value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        if (std::stoi(code) == 0 && !groups.empty())
            break;
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

} // namespace

// A text holds no group whose value is DXF's default (generation flags 71, justifications 72 and 73 at 0), since a
// reader that ends a text at its string takes such a "0" for a new entity; it holds its alignment point (11) only
// where it is centred or right-aligned.
void TestDxfWriter::textsHoldNoDefaultGroups() {
    Figure figure;
    for (const auto align : {Label::Align::Left, Label::Align::Centre, Label::Align::Right})
        figure.labels.push_back({kTextLayer, {10, 20}, 3.5, "Шаг", align, 0});
    figure.labels.push_back({kTextLayer, {10, 20}, 3.5, "Шаг", Label::Align::Left, 90});
    const std::string dxf = dxfText(figure);
    std::size_t at = 0;
    std::size_t texts = 0;
    while ((at = dxf.find("\n  0\nTEXT\n", at)) != std::string::npos) {
        at += 1;
        const auto groups = groupsOf(dxf, at);
        const Label& label = figure.labels[texts++];
        std::set<int> codes;
        for (const auto& [code, value] : groups) {
            codes.insert(code);
            if (code != 0)
                QVERIFY2(value != "0", qPrintable(QStringLiteral("group %1").arg(code)));
        }
        QVERIFY(!codes.contains(71) && !codes.contains(73));
        QCOMPARE(codes.contains(72), label.align != Label::Align::Left);
        QCOMPARE(codes.contains(11), label.align != Label::Align::Left);
        QCOMPARE(codes.contains(50), label.angleDeg != 0);
        QVERIFY(codes.contains(1) && codes.contains(10) && codes.contains(40));
    }
    QCOMPARE(texts, figure.labels.size());
}

void TestDxfWriter::textsAreEscaped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("printable") << QByteArray("Step 13,090") << QByteArray("Step 13,090");
    QTest::newRow("backslash") << QByteArray("C:\\U+0041") << QByteArray("C:\\U+005CU+0041");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("a\\U+000Ab");
    QTest::newRow("delete") << QByteArray("a\x7f"
                                          "b")
                            << QByteArray("a\\U+007Fb");
    QTest::newRow("Cyrillic") << QByteArray("Шаг") << QByteArray("\\U+0428\\U+0430\\U+0433");
    QTest::newRow("beyond 16 bits") << QByteArray("\xf0\x9d\x94\x87") << QByteArray("\\U+FFFD");
    QTest::newRow("overlong solidus, 2 bytes") << QByteArray("\xc0\xaf") << QByteArray("\\U+FFFD\\U+FFFD");
    QTest::newRow("overlong solidus, 3 bytes") << QByteArray("\xe0\x80\xaf") << QByteArray("\\U+FFFD\\U+FFFD\\U+FFFD");
    QTest::newRow("overlong solidus, 4 bytes")
        << QByteArray("\xf0\x80\x80\xaf") << QByteArray("\\U+FFFD\\U+FFFD\\U+FFFD\\U+FFFD");
    QTest::newRow("overlong zero") << QByteArray("\xc0\x80") << QByteArray("\\U+FFFD\\U+FFFD");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\U+FFFD\\U+FFFD\\U+FFFD");
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\U+FFFD\\U+FFFD\\U+FFFD\\U+FFFD");
    QTest::newRow("cut sequence") << QByteArray("\xd0") << QByteArray("\\U+FFFD");
    QTest::newRow("cut sequence, then a letter") << QByteArray("\xe2\x82"
                                                               "A")
                                                 << QByteArray("\\U+FFFDA");
}

// Every character that is not printable ASCII, DEL among them, is written as an escape, and every malformed
// sequence, one for each of its maximal subparts (each byte of the overlong forms above), as the replacement
// character: the file holds only
// printable ASCII and line breaks, in the label's text as in a layer's name.
void TestDxfWriter::textsAreEscaped() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(QByteArray::fromStdString(dxfString(text.toStdString())), escaped);
    Figure figure;
    figure.labels.push_back({text.toStdString(), {0, 0}, 2.5, text.toStdString()});
    const std::string dxf = dxfText(figure);
    QVERIFY(dxf.find("\n  1\n" + escaped.toStdString() + "\n") != std::string::npos);
    QVERIFY(dxf.find("\n  8\n" + escaped.toStdString() + "\n") != std::string::npos);
    QVERIFY(std::all_of(dxf.begin(), dxf.end(), [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7f); }));
}

// The CAD host's drawing, one polyline on layer "0", is the file the host wrote before the writer moved here.
void TestDxfWriter::hostDrawingKeepsItsBytes() {
    QFile expected(QFINDTESTDATA("cadhost_default_outline.dxf"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const Figure figure{{{"0", defaultOutline()}}, {}};
    QCOMPARE(QByteArray::fromStdString(dxfText(figure)), expected.readAll());
}

// A file that cannot be written is reported with the system's reason, and nothing is left behind.
void TestDxfWriter::failureIsReported() {
    QTemporaryDir folder;
    try {
        writeDxf(toPath(folder.filePath(QStringLiteral("missing/drawing.dxf"))), Figure{{{"0", defaultOutline()}}, {}});
        QFAIL("no error for a file in a missing folder");
    } catch (const FileError& error) {
        QCOMPARE(error.code(), kMissingFolder);
        QCOMPARE(QString::fromUtf8(error.what()), QString::fromStdString(systemErrorText(kMissingFolder)));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestDxfWriter)
#include "tst_dxfwriter.moc"
