// SPDX-License-Identifier: GPL-3.0-or-later
// The table of standard pipes: the one the program comes with, the forms a user's own table may take, the rows it
// leaves out and why, and the mass of a metre of pipe.

#include "calc/error.h"
#include "calc/format.h"
#include "calc/pipes.h"
#include "calc/report_file.h"

#include "support.h"

#include <QFile>
#include <QtTest>

#include <set>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace segmentor;
using segmentor::test::bytes;
using segmentor::test::calcErrorOf;

namespace {

QByteArray dataFile() {
    QFile file(QStringLiteral(SEGMENTOR_PIPE_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", SEGMENTOR_PIPE_TABLE);
    return file.readAll();
}

std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// The lines of the data file that hold a size: neither a comment, nor the header, nor empty.
int sizeLinesOf(const QByteArray& file) {
    int count = 0;
    for (const QByteArray& line : file.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#') && line != "diameter_mm;wall_mm;standard;kind")
            ++count;
    return count;
}

QByteArray pipesText(const PipeTable& table) {
    QByteArrayList rows;
    for (const StandardPipe& p : table.pipes)
        rows << QByteArray::number(p.diameterMm) + " x " + QByteArray::number(p.wallMm, 'g', 17) + " | " +
                    bytes(std::string_view(p.standard)) + " | " + bytes(std::string_view(p.kind)) +
                    (p.users ? " | user's" : "");
    return rows.join('\n');
}

QByteArray skippedText(const PipeTable& table) {
    QByteArrayList rows;
    for (const SkippedPipeRow& row : table.skipped)
        rows << QByteArray::fromStdString(row.message());
    return rows.join('\n');
}

// Calls that compute with extended reals, exact and inexact, tiny and huge, and a refusal.
const std::vector<segmentor::test::EntryPointCall>& entryPointCalls() {
    static const std::vector<segmentor::test::EntryPointCall> calls = {
        {"metreMassKg", [] { metreMassKg(159, 4.5); }, "<no error>"},
        {"metreMassKg, the largest sizes", [] { metreMassKg(2147483647, 1e308); }, "<no error>"},
        {"metreMassKg, a subnormal wall", [] { metreMassKg(57, 1e-310); }, "<no error>"},
        {"bendRadiusMm", [] { bendRadiusMm(159, 1.5L); }, "<no error>"},
        {"parsePipeTable",
         [] {
             parsePipeTable("diameter_mm;wall_mm;standard;kind\n57;3,5;;\n57;1e-5000;;\n57;1e5000;;\n"
                            "57;28,499999999999999999999;;\n57;1e-310;;\n",
                            true);
         },
         "<no error>"},
        {"parsePipeTable, no header", [] { parsePipeTable("57;3;;\n", true); },
         "строка 1: первой после комментариев должна быть строка заголовка «diameter_mm;wall_mm;standard;kind»"},
    };
    return calls;
}

} // namespace

class TestPipes : public QObject {
    Q_OBJECT

private slots:
    // Every row of the program's own table is read, none is left out, and each is a size of a standard: a whole
    // outside diameter from 57 to 1420 mm, a wall below half of it, each size of each standard once.
    void theDataFileIsWhole() {
        const QByteArray file = dataFile();
        const PipeTable table = parsePipeTable(view(file), false);
        QCOMPARE(skippedText(table), QByteArray());
        QCOMPARE(int(table.pipes.size()), sizeLinesOf(file));
        QVERIFY(!table.pipes.empty());
        std::set<std::tuple<int, double, std::string>> sizes;
        const std::set<std::pair<std::string, std::string>> kinds = {{"ГОСТ 8732-78", "бесшовная"},
                                                                     {"ГОСТ 10704-91", "электросварная"}};
        for (const StandardPipe& p : table.pipes) {
            const QByteArray row = QByteArray::number(p.diameterMm) + " x " + QByteArray::number(p.wallMm);
            QVERIFY2(p.diameterMm >= 57 && p.diameterMm <= 1420, row.constData());
            QVERIFY2(p.wallMm > 0 && 2 * p.wallMm < p.diameterMm, row.constData());
            QVERIFY2(kinds.contains({p.standard, p.kind}), row.constData());
            QVERIFY2(!p.users, row.constData());
            QVERIFY2(sizes.emplace(p.diameterMm, p.wallMm, p.standard).second, (row + " twice").constData());
        }
    }

    // The program's table names its sources in its header, one comment line each.
    void theDataFileNamesItsSources() {
        int sources = 0;
        for (const QByteArray& line : dataFile().split('\n'))
            if (line.startsWith("# source: "))
                sources += line.contains("://") && line.contains(" — ") ? 1 : 0;
        QVERIFY(sources >= 2);
    }

    // The forms a spreadsheet or an editor saves a table in all read as the same two pipes.
    void readsEveryAcceptedForm_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("users");
        const QByteArray semicolons = "# my pipes\n"
                                      "diameter_mm;wall_mm;standard;kind\n"
                                      "57;3.5;ГОСТ 10704-91;электросварная\n"
                                      "159;4,5;;\n";
        QByteArray crlf = semicolons;
        crlf.replace("\n", "\r\n");
        const QByteArray commas = "diameter_mm,wall_mm,standard,kind\r\n"
                                  "57,\"3,5\",ГОСТ 10704-91,\"электросварная\"\r\n"
                                  "\"159\",4.5,,\r\n";
        QTest::newRow("UTF-8, ';', LF, point and comma") << semicolons << true;
        QTest::newRow("UTF-8, ';', CR LF") << crlf << false;
        QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF" + semicolons << true;
        QTest::newRow("UTF-8 with byte-order mark, CR LF") << "\xEF\xBB\xBF" + crlf << false;
        QTest::newRow("code page 1251, CR LF")
            << QByteArray::fromStdString(encodeReportText(semicolons.toStdString())) << true;
        QTest::newRow("',' between fields, quoted decimal comma") << commas << false;
        QTest::newRow("',' between fields, code page 1251")
            << QByteArray::fromStdString(encodeReportText(commas.toStdString())) << true;
        QTest::newRow("spaces around the fields") << QByteArray("diameter_mm ; wall_mm; standard ;kind\n"
                                                                " 57 ; 3.5 ; ГОСТ 10704-91 ; электросварная \n"
                                                                "159;4.5; ;\n\n")
                                                  << false;
    }
    void readsEveryAcceptedForm() {
        QFETCH(QByteArray, file);
        QFETCH(bool, users);
        const PipeTable table = parsePipeTable(view(file), users);
        QCOMPARE(skippedText(table), QByteArray());
        const QByteArray mark = users ? " | user's" : "";
        QCOMPARE(pipesText(table), "57 x 3.5 | ГОСТ 10704-91 | электросварная" + mark + "\n159 x 4.5 |  | " + mark);
    }

    // Code page 1251 as its bytes, written here without the core's table: "ГОСТ 8732-78" and "бесшовная".
    void readsCodePage1251Bytes() {
        const QByteArray file = "diameter_mm;wall_mm;standard;kind\r\n"
                                "219;8;\xC3\xCE\xD1\xD2 8732-78;\xE1\xE5\xF1\xF8\xEE\xE2\xED\xE0\xFF\r\n";
        QCOMPARE(pipesText(parsePipeTable(view(file), false)), QByteArray("219 x 8 | ГОСТ 8732-78 | бесшовная"));
    }

    // A row that is no pipe is left out with its line number and the reason; the others are read.
    void namesTheRowsItLeavesOut_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("pipes");
        QTest::addColumn<QByteArray>("skipped");
        QTest::newRow("';'") << QByteArray("# comment\n"
                                           "diameter_mm;wall_mm;standard;kind\n"
                                           "57;3,5;;\n"
                                           "57.5;3;;\n"
                                           "0;3;;\n"
                                           "-57;3;;\n"
                                           "100;50;;\n"
                                           "100;abc;;\n"
                                           "100;0;;\n"
                                           "100;3;;;\n"
                                           "100;3\n"
                                           "\"100;3;;\n"
                                           "100;\"3\"x;;\n"
                                           ";;;\n"
                                           "\n"
                                           "# comment\n"
                                           "100;49,999999999999999;;\n"
                                           "100;1e-5000;;\n"
                                           "108;4;;\n")
                             << QByteArray("57 x 3.5 |  | \n108 x 4 |  | ")
                             << QByteArray("строка 4: диаметр должен быть целым положительным числом\n"
                                           "строка 5: диаметр должен быть целым положительным числом\n"
                                           "строка 6: диаметр должен быть целым положительным числом\n"
                                           "строка 7: толщина стенки должна быть меньше половины диаметра\n"
                                           "строка 8: толщина стенки должна быть числом\n"
                                           "строка 9: толщина стенки должна быть больше нуля\n"
                                           "строка 10: в строке должно быть четыре поля, а не 5\n"
                                           "строка 11: в строке должно быть четыре поля, а не 2\n"
                                           "строка 12: кавычки в строке расставлены неверно\n"
                                           "строка 13: кавычки в строке расставлены неверно\n"
                                           "строка 17: толщина стенки должна быть меньше половины диаметра\n"
                                           "строка 18: толщина стенки должна быть больше нуля");
        QTest::newRow("',' with an unquoted decimal comma")
            << QByteArray("diameter_mm,wall_mm,standard,kind\r\n"
                          "57,3,5,ГОСТ 10704-91,электросварная\r\n"
                          "57,3.5,ГОСТ 10704-91,электросварная\r\n")
            << QByteArray("57 x 3.5 | ГОСТ 10704-91 | электросварная")
            << QByteArray("строка 2: в строке должно быть четыре поля, а не 5");
    }
    void namesTheRowsItLeavesOut() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, pipes);
        QFETCH(QByteArray, skipped);
        const PipeTable table = parsePipeTable(view(file), false);
        QCOMPARE(pipesText(table), pipes);
        QCOMPARE(skippedText(table), skipped);
    }

    // A table without its header line is no table.
    void refusesATableWithoutHeader_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("error");
        const QByteArray missing = "в таблице труб нет строки заголовка «diameter_mm;wall_mm;standard;kind»";
        QTest::newRow("empty") << QByteArray() << missing;
        QTest::newRow("comments only") << QByteArray("# one\r\n\r\n# two\r\n") << missing;
        QTest::newRow("rows only") << QByteArray("# sizes\n57;3;;\n")
                                   << QByteArray("строка 2: первой после комментариев должна быть строка заголовка "
                                                 "«diameter_mm;wall_mm;standard;kind»");
        QTest::newRow("another header") << QByteArray("diameter;wall;standard;kind\n57;3;;\n")
                                        << QByteArray("строка 1: первой после комментариев должна быть строка "
                                                      "заголовка «diameter_mm;wall_mm;standard;kind»");
    }
    void refusesATableWithoutHeader() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, error);
        QCOMPARE(bytes(calcErrorOf([&] { parsePipeTable(view(file), true); })), error);
    }

    // The mass of a metre: pi (D - t) t times the density, with the sheet's 3.14159265 and 7850 kg/m3, as the
    // sheet's mass is computed; with two decimals as the standards print it.
    void computesTheMassOfAMetre_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("wall");
        QTest::addColumn<QByteArray>("rounded");
        QTest::newRow("159 x 4,5") << 159 << 4.5 << QByteArray("17.15");
        QTest::newRow("57 x 3,5") << 57 << 3.5 << QByteArray("4.62");
        QTest::newRow("89 x 4") << 89 << 4.0 << QByteArray("8.38");
        QTest::newRow("219 x 8") << 219 << 8.0 << QByteArray("41.63");
        QTest::newRow("1420 x 20") << 1420 << 20.0 << QByteArray("690.52");
    }
    void computesTheMassOfAMetre() {
        QFETCH(int, diameter);
        QFETCH(double, wall);
        QFETCH(QByteArray, rounded);
        const long double t = wall;
        const long double expected = 3.14159265L * (diameter - t) * t * 7850 / 1'000'000;
        const long double mass = metreMassKg(diameter, wall);
        QVERIFY2(std::fabs(mass - expected) <= expected * 1e-17L,
                 QByteArray::fromStdString(FormatFixed(mass, 18, '.')).constData());
        QCOMPARE(QByteArray::fromStdString(FormatFixed(mass, 2, '.')), rounded);
    }

    void roundsABendRadiusOfDiametersHalvesUp_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("diameters");
        QTest::addColumn<qint64>("radius");
        QTest::newRow("1,5 x 159 = 238,5") << 159 << 1.5 << qint64(239);
        QTest::newRow("2,5 x 57 = 142,5") << 57 << 2.5 << qint64(143);
        QTest::newRow("1,5 x 108 = 162") << 108 << 1.5 << qint64(162);
        QTest::newRow("1 x 219") << 219 << 1.0 << qint64(219);
        QTest::newRow("3 x 2147483647") << 2147483647 << 3.0 << qint64(6442450941);
    }
    void roundsABendRadiusOfDiametersHalvesUp() {
        QFETCH(int, diameter);
        QFETCH(double, diameters);
        QFETCH(qint64, radius);
        QCOMPARE(qint64(bendRadiusMm(diameter, diameters)), radius);
    }

    // Every entry point, whatever it ends with, gives the caller back its floating-point flags and control words.
    void callerFlagsKept_data() { segmentor::test::addCallerFlagRows(entryPointCalls()); }
    void callerFlagsKept() { segmentor::test::checkCallerFlagsKept(entryPointCalls()); }
    void callerControlWordKept_data() { segmentor::test::addCallerControlWordRows(entryPointCalls()); }
    void callerControlWordKept() { segmentor::test::checkCallerControlWordKept(entryPointCalls()); }
};

QTEST_APPLESS_MAIN(TestPipes)
#include "tst_pipes.moc"
