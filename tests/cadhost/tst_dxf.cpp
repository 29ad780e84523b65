// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF files of the CAD host, read back by an independent reader (ezdxf) that also audits them.

#include "ezdxf_reader.h"
#include "outline.h"

#include "cadhost/dxf.h"
#include "output/file_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <stdexcept>
#include <sys/stat.h>

using namespace segmentor::cadhost;
using namespace segmentor::cadhost::test;

// Lets QTest::addColumn and QFETCH carry a list of polylines inside a QVariant. The macro
// specialises a Qt template, so it stands at global scope and spells the type out in full.
Q_DECLARE_METATYPE(std::vector<segmentor::cadhost::Polyline>)

namespace {

// Takes the first two elements of each entry under "points" as x and y. A missing key or a wrong
// type reads as an empty array or 0, so a malformed entity shows up as a mismatch in the caller's
// comparison.
Polyline pointsOf(const QJsonValue& entity) {
    Polyline points;
    for (const QJsonValue& point : entity[QStringLiteral("points")].toArray())
        points.push_back({point[0].toDouble(), point[1].toDouble()});
    return points;
}

} // namespace

// Each test writes through writeDxf into a temporary folder of its own, so no test sees another's
// files. What the file means is judged by ezdxf through JSON; bytes, size, permissions and
// leftovers are checked on the file itself.
class TestDxf : public QObject {
    Q_OBJECT

private slots:
    void readersFindWhatWasWritten_data();
    void readersFindWhatWasWritten();
    void defaultDrawingKeepsItsBytes();
    void numbersIgnoreTheLocale();
    void replacesAnExistingFileWhole();
    void newFileTakesTheUsualPermissions();
    void unwritableTargetIsReported();
};

void TestDxf::readersFindWhatWasWritten_data() {
    QTest::addColumn<std::vector<Polyline>>("polylines");
    QTest::newRow("default outline") << std::vector<Polyline>{kDefaultOutline};
    QTest::newRow("no polyline") << std::vector<Polyline>{};
    QTest::newRow("two polylines") << std::vector<Polyline>{kDefaultOutline, {{-5, -2.5}, {0.5, 7}, {-5, -2.5}}};
    // 123456790 has eight significant digits: a writer that kept six would give 123457000, and the
    // comparison of points would fail.
    QTest::newRow("exponent-form coordinates") << std::vector<Polyline>{{{0, 0}, {123456790, 0}, {123456790, -394}}};
}

void TestDxf::readersFindWhatWasWritten() {
    QFETCH(std::vector<Polyline>, polylines);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Drawing1.dxf"));
    writeDxf(path, polylines);
    const QJsonObject read = readWithEzdxf(SEGMENTOR_PYTHON3, path);
    QVERIFY(!read.isEmpty());
    QCOMPARE(read[QStringLiteral("version")].toString(), QStringLiteral("AC1015"));
    QCOMPARE(read[QStringLiteral("units")].toInt(), 4); // millimetres
    QCOMPARE(read[QStringLiteral("errors")].toArray(), QJsonArray());
    // The auditor may have repaired the file while loading it. One kind of repair is accepted,
    // kOwnerHandleRepair; a fix with another code fails the test.
    for (const QJsonValue& fix : read[QStringLiteral("fixes")].toArray())
        QCOMPARE(fix.toInt(), kOwnerHandleRepair);
    const QJsonArray entities = read[QStringLiteral("entities")].toArray();
    // Has to come before the loop: a failed QCOMPARE returns from the test, so polylines[i] is not
    // read past its end when the reader finds too many entities.
    QCOMPARE(entities.size(), qsizetype(polylines.size()));
    for (qsizetype i = 0; i < entities.size(); ++i) {
        QCOMPARE(entities[i][QStringLiteral("type")].toString(), QStringLiteral("LWPOLYLINE"));
        QCOMPARE(entities[i][QStringLiteral("layer")].toString(), QStringLiteral("0"));
        // An outline that returns to its start is kept as it was sent: open, with the start repeated.
        QCOMPARE(entities[i][QStringLiteral("closed")].toBool(), false);
        QCOMPARE(pointsOf(entities[i]), polylines[i]);
    }
}

void TestDxf::defaultDrawingKeepsItsBytes() {
    // The bytes that the host wrote for the default outline before its writer moved into the output library.
    QFile expected(QFINDTESTDATA("../output/cadhost_default_outline.dxf"));
    // Also catches a reference file that was not found, since QFINDTESTDATA then gives an empty
    // path. Both files are opened without the Text flag, so line ends are compared as they are.
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Drawing1.dxf"));
    writeDxf(path, {kDefaultOutline});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected.readAll());
}

void TestDxf::numbersIgnoreTheLocale() {
    // The users' locale writes a decimal comma, which a DXF file may not hold.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The earlier locale's name was copied into a std::string because this call may overwrite the
    // buffer that setlocale returned.
    QVERIFY2(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale is missing (scripts/deps makes it)");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("halves.dxf"));
    // 1e8 + 0.5 is 100000000.5, ten significant digits, so the fraction survives only if the
    // writer keeps them all.
    const Polyline halves{{0.5, -2.5}, {1e8 + 0.5, 394.25}};
    try {
        writeDxf(path, {halves});
    } catch (...) {
        // The locale belongs to the whole process; without this a throwing writeDxf would leave
        // the decimal comma to the tests that follow.
        std::setlocale(LC_NUMERIC, previous.c_str());
        throw;
    }
    // Put back before the checks, since a failing one returns from the test at once.
    std::setlocale(LC_NUMERIC, previous.c_str());
    const QJsonObject read = readWithEzdxf(SEGMENTOR_PYTHON3, path);
    QCOMPARE(read[QStringLiteral("errors")].toArray(), QJsonArray());
    QCOMPARE(pointsOf(read[QStringLiteral("entities")].toArray().at(0)), halves);
}

void TestDxf::replacesAnExistingFileWhole() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.dxf"));
    // Three outlines first, so that the second, far shorter drawing would leave a tail of old
    // bytes if the file were overwritten in place without being cut.
    writeDxf(path, {kDefaultOutline, kDefaultOutline, kDefaultOutline});
    const qint64 longer = QFileInfo(path).size();
    writeDxf(path, {{{1, 2}, {3, 4}}});
    QVERIFY(QFileInfo(path).size() < longer);
    const QJsonObject read = readWithEzdxf(SEGMENTOR_PYTHON3, path);
    QCOMPARE(read[QStringLiteral("errors")].toArray(), QJsonArray());
    QCOMPARE(read[QStringLiteral("entities")].toArray().size(), 1);
    // Hidden files are listed too, so a temporary file left beside the target would be found even
    // under a name that starts with a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.dxf")});
}

void TestDxf::newFileTakesTheUsualPermissions() {
    // A file written in place of a private temporary one would be readable by its owner only.
    const mode_t previous = ::umask(022);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shared.dxf"));
    writeDxf(path, {kDefaultOutline});
    ::umask(previous);
    // Under the mask 022 a file created with mode 0666 gets 0644, which others may read; one
    // created with 0600 would fail here.
    QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther));
}

void TestDxf::unwritableTargetIsReported() {
    QTemporaryDir folder;
    // The folder "missing" is not created, so the system refuses the file with ENOENT.
    const QString path = folder.filePath(QStringLiteral("missing/Drawing1.dxf"));
    try {
        writeDxf(path, {kDefaultOutline});
        QFAIL("no error for a file in a missing folder");
    } catch (const std::runtime_error& error) {
        // The reason is the system's own, worded as the calculator's report save words it.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Не удалось сохранить файл «%1»: %2")
                     .arg(path, QString::fromStdString(segmentor::systemErrorText(ENOENT))));
    }
    // Neither the missing folder nor a partial file may appear as a side effect of the failed
    // write.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// No window is involved, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestDxf)
#include "tst_dxf.moc"
