// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/command.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "calc/surface.h"
#include "expected_report.h"
#include "output/file_error.h"
#include "output/layouts.h"
#include "output/writers.h"
#include "program_run.h"
#include "segmentor/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#ifdef SEGMENTOR_PYTHON3
#include "ezdxf_reader.h"

#include <QJsonArray>
#endif

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

using segmentor::test::defaultReportLines;

Q_DECLARE_METATYPE(segmentor::DevelopedSurface)

namespace {

using CalcRun = segmentor::test::ProgramRun;

// The calculator of this build, found from the test's own folder (a path of the system the test runs on).
QString calcPath() {
    return segmentor::test::programBesideTest(QStringLiteral(SEGMENTOR_CALC_RELATIVE_PATH));
}

// Runs segmentor-calc with the given arguments and LC_ALL (none: the test's own locale); stdout goes to `stdoutFile`
// when one is given.
CalcRun runCalc(const QStringList& args, const QString& locale = u"C.UTF-8"_s, const QString& stdoutFile = {},
                const QByteArray& input = {}, bool closedStdout = false) {
    QProcess process;
#ifndef Q_OS_WIN
    if (closedStdout)
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
#else
    Q_UNUSED(closedStdout);
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty())
        environment.insert(u"LC_ALL"_s, locale);
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(calcPath(), args);
    process.write(input);
    return segmentor::test::finishRun(process);
}

// The texts as the calculator's arguments.
QStringList argumentsOf(const segmentor::ElbowTexts& texts) {
    QStringList arguments;
    for (const std::string& text : texts)
        arguments << QString::fromStdString(text);
    return arguments;
}

// The arguments as the six texts of a calculation.
segmentor::ElbowTexts boxesOf(const QStringList& texts) {
    segmentor::ElbowTexts boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = texts[qsizetype(i)].toStdString();
    return boxes;
}

// The example: the texts a new section starts with.
const QStringList kExampleTexts = argumentsOf(segmentor::kDefaultElbowTexts);

// The marking ordinates of the example, long side first, with a decimal comma.
const QStringList kExampleOrdinates{u"434,9"_s, u"434,2"_s, u"432,1"_s, u"428,9"_s, u"424,6"_s, u"419,6"_s, u"414,2"_s,
                                    u"408,9"_s, u"403,9"_s, u"399,6"_s, u"396,3"_s, u"394,2"_s, u"393,5"_s};

// The labels of the example with a decimal comma, in the order they are set.
QStringList exampleLabels() {
    QStringList lines;
    const auto label = [&lines](int number, const QString& text) { lines << u"Label%1\t%2"_s.arg(number).arg(text); };
    for (int i = 0; i <= 12; ++i)
        label(24 - i, kExampleOrdinates[i]);
    for (int i = 1; i <= 12; ++i)
        label(24 + i, kExampleOrdinates[i]);
    label(37, u"314,2"_s);
    label(38, u"157,08"_s);
    label(39, u"13,090"_s);
    label(40, u"434,9"_s);
    label(42, u"393,5"_s);
    label(44, u"414,2"_s);
    label(41, u"100,00"_s);
    label(50, u"Лист 1,0 x 314,2 x 831 мм"_s);
    label(51, u"( 2,050 кг )"_s);
    return lines;
}

QByteArray utf8Text(const QStringList& lines) {
    return lines.isEmpty() ? QByteArray() : (lines.join(u'\n') + u'\n').toUtf8();
}

// Code page 1251 by its own small table: ASCII as it is, "А" … "я" at 0xC0 … 0xFF.
QByteArray cp1251Text(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const QChar c : line + u"\r\n"_s) {
            const char16_t code = c.unicode();
            if (code < 0x80)
                bytes += char(code);
            else if (code >= u'А' && code <= u'я')
                bytes += char(0xC0 + (code - u'А'));
            else
                qFatal("no code page 1251 byte in the test table for U+%04X", unsigned(code));
        }
    }
    return bytes;
}

// The column names of a batch's output, in their order, with the surface column or without it.
QStringList batchOutputColumns(bool surfaceColumn = false) {
    QStringList columns{u"diameter_mm"_s, u"wall_mm"_s,  u"radius_mm"_s,
                        u"angle_deg"_s,   u"segments"_s, u"allowance_mm"_s};
    if (surfaceColumn)
        columns << u"surface"_s;
    columns << u"segments_used"_s << u"development_length_mm"_s << u"marking_step_mm"_s;
    for (int i = 0; i <= 12; ++i)
        columns << u"ordinate_%1_mm"_s.arg(i);
    return columns << u"sheet_width_mm"_s << u"sheet_mass_kg"_s << u"sheets_per_section"_s << u"section_mass_kg"_s
                   << u"error"_s;
}

// The shortest text of the value, with the decimal separator given.
template <class Number> QByteArray shortest(Number value, char decimalSeparator) {
    char text[32];
    return QByteArray(text, int(std::to_chars(text, text + sizeof text, value).ptr - text))
        .replace('.', decimalSeparator);
}

// The result columns of the texts as the core computes them, developed on the surface (the outside's are the
// calculation's own), every value rounded to an 8-byte real; first the segment count that the calculation read.
QList<double> coreResults(const segmentor::ElbowTexts& texts, char decimalSeparator,
                          segmentor::DevelopedSurface surface = segmentor::DevelopedSurface::Outside) {
    segmentor::NoDisplay display;
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    segmentor::runCalculation(texts, decimalSeparator, "", input, result, display);
    if (surface != segmentor::DevelopedSurface::Outside)
        result = segmentor::developedResult(input, surface);
    QList<double> values{double(input.FullSegmentCount), result.DevelopmentLengthMm,
                         double((long double)result.DevelopmentLengthMm / 24)};
    for (const double ordinate : result.MarkingOrdinates)
        values << ordinate;
    return values << double(segmentor::SheetWidthMm(input, result)) << result.SheetMassKg
                  << double(segmentor::SheetsPerSection(input)) << double(segmentor::SectionMassKg(input, result));
}

// One expected output row: `shown` are the six input fields as the output writes them (quoted, escaped), `texts`
// what the calculation reads; then the surface column where the output has one (`surface`: its text); then the core's
// segment count and results on that surface, written with the decimal separator and quoted where it is the field
// separator, or the segment count `used`, empty columns and `error` as the output writes it.
QByteArray expectedRow(const QStringList& shown, char separator, const segmentor::ElbowTexts& texts,
                       char decimalSeparator, const QString& error = {}, const std::optional<QString>& surface = {},
                       const QString& used = {}) {
    QByteArray row = shown.join(QLatin1Char(separator)).toUtf8();
    if (surface)
        row += separator + surface->toUtf8();
    if (!error.isEmpty())
        return row + separator + used.toUtf8() + QByteArray(20, separator) + error.toUtf8() + '\n';
    const QList<double> values =
        coreResults(texts, decimalSeparator,
                    surface ? *segmentor::surfaceNamed(surface->toStdString()) : segmentor::DevelopedSurface::Outside);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // 0: the segment count, 18: the sheet count
        const QByteArray text =
            i == 0 || i == 18 ? shortest(int(values[i]), '.') : shortest(values[i], decimalSeparator);
        row += separator + (text.contains(separator) ? '"' + text + '"' : text);
    }
    return row + separator + '\n';
}

// The decimal separator of the test's own locale, which the calculator takes when no --separator is given.
char localeDecimalSeparator() {
    return QLocale::system().decimalPoint() == u","_s ? ',' : '.';
}

QByteArray batchHeader(char separator, bool surfaceColumn = false) {
    return batchOutputColumns(surfaceColumn).join(QLatin1Char(separator)).toUtf8() + '\n';
}

const QByteArray kInputHeader = "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm";

bool localeInstalled(const QString& name) {
    const bool installed = std::setlocale(LC_NUMERIC, name.toUtf8().constData()) != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    return installed;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void exitCodes_data();
    void exitCodes();
    void report_data();
    void report();
    void labels();
    void cp1251_data();
    void cp1251();
    void negativeTextAfterDoubleDash();
    void localeSeparator_data();
    void localeSeparator();
    void writeFailure_data();
    void writeFailure();
    void utf8Arguments_data();
    void utf8Arguments();
    void encodingNames_data();
    void encodingNames();
    void messagesInTheLocalesEncoding();
    void systemReasonInTheUsersLanguage();
    void batch_data();
    void batch();
    void batchLongOutput();
    void batchNumbersRoundTrip_data();
    void batchNumbersRoundTrip();
    void commands_data();
    void commands();
    void script();
    void drawingFile_data();
    void drawingFile();
    void outsideDrawingAsBefore();
    void surfaceRefused_data();
    void surfaceRefused();
    void textOutputsKeepTheDiameter_data();
    void textOutputsKeepTheDiameter();
    void autoSegments_data();
    void autoSegments();
#ifdef SEGMENTOR_PYTHON3
    void drawingOnTheSurface_data();
    void drawingOnTheSurface();
#endif
};

void TestCli::answersWithoutDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("whole");
    QTest::newRow("help") << "--help" << QByteArray("Usage: segmentor-calc [OPTION]... [--] D t R A n k\n") << false;
    QTest::newRow("version") << "--version" << QByteArray("segmentor-calc 1.1 (09.2012)\n") << true;
}

void TestCli::answersWithoutDisplay() {
    QFETCH(QString, option);
    QFETCH(QByteArray, expected);
    QFETCH(bool, whole);
    segmentor::test::verifyAnswerWithoutDisplay(calcPath(), {option}, expected, whole);
}

void TestCli::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart"); // empty: nothing on stdout
    QTest::addColumn<QString>("stderrStart"); // empty: nothing on stderr

    const QString usageError = u"segmentor-calc: "_s;
    QTest::newRow("report") << QStringList{u"--separator=,"_s} + kExampleTexts << 0
                            << u" - Расчет участка трубопровода -\n"_s + QString::fromUtf8(segmentor::kProgramTitle) +
                                   u"\n"_s
                            << "";
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: segmentor-calc [OPTION]... [--] D t R A n k\n"_s
                          << "";
    QTest::newRow("empty text") << QStringList{u""_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
                                << "'' is not a valid integer value.\n";
    QTest::newRow("real with the other separator")
        << QStringList{u"--separator=."_s, u"100"_s, u"1,5"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
        << "'1,5' is not a valid floating point value.\n";
    QTest::newRow("division by zero") << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"--"_s, u"-1"_s, u"3"_s}
                                      << 1 << u""_s << "Floating point division by zero.\n";
    QTest::newRow("five texts") << kExampleTexts.mid(1) << 2 << u""_s << usageError + u"expected 6 texts"_s;
    QTest::newRow("seven texts") << kExampleTexts + QStringList{u"3"_s} << 2 << u""_s
                                 << usageError + u"expected 6 texts"_s;
    QTest::newRow("negative text before --") << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"-3"_s} << 2
                                             << u""_s << usageError + u"unknown option \"-3\""_s;
    QTest::newRow("unknown option") << QStringList{u"--verbose"_s} + kExampleTexts << 2 << u""_s
                                    << usageError + u"unknown option \"--verbose\""_s;
    QTest::newRow("bad separator") << QStringList{u"--separator=;"_s} + kExampleTexts << 2 << u""_s
                                   << usageError + u"--separator must be"_s;
    QTest::newRow("bad encoding") << QStringList{u"--encoding=koi8-r"_s} + kExampleTexts << 2 << u""_s
                                  << usageError + u"--encoding must be"_s;
    QTest::newRow("commands") << QStringList{u"--commands"_s} + kExampleTexts << 0 << u"_pline\r0,0\r314,0\r314,394\r"_s
                              << "";
    QTest::newRow("commands of a failing calculation")
        << QStringList{u"--commands"_s, u"x"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
        << "'x' is not a valid integer value.\n";
    QTest::newRow("two outputs") << QStringList{u"--commands"_s, u"--labels"_s} + kExampleTexts << 2 << u""_s
                                 << usageError + u"give only one of --labels, --commands, --script, --dxf and --svg"_s;
    QTest::newRow("script without a file")
        << kExampleTexts + QStringList{u"--script"_s} << 2 << u""_s << usageError + u"--script needs a file name"_s;
    QTest::newRow("script to an empty name")
        << QStringList{u"--script="_s} + kExampleTexts << 2 << u""_s << usageError + u"--script needs a file name"_s;
#ifdef Q_OS_WIN
    const int folderError = 5; // ERROR_ACCESS_DENIED: Windows refuses to open a folder for writing so
#else
    const int folderError = EISDIR;
#endif
    QTest::newRow("script to a folder") << QStringList{u"--script"_s, u"/"_s} + kExampleTexts << 1 << u""_s
                                        << u"segmentor-calc: cannot write \"/\": %1\n"_s.arg(
                                               QString::fromStdString(segmentor::systemErrorText(folderError)));
    QTest::newRow("dxf without a file") << kExampleTexts + QStringList{u"--dxf"_s} << 2 << u""_s
                                        << usageError + u"--dxf needs a file name"_s;
    QTest::newRow("dxf and a script") << QStringList{u"--dxf=a.dxf"_s, u"--script=a.scr"_s} + kExampleTexts << 2
                                      << u""_s
                                      << usageError +
                                             u"give only one of --labels, --commands, --script, --dxf and --svg"_s;
    QTest::newRow("layout without dxf") << QStringList{u"--layout=sheet"_s} + kExampleTexts << 2 << u""_s
                                        << usageError + u"--layout goes with --dxf or --svg"_s;
    QTest::newRow("unknown layout") << QStringList{u"--dxf"_s, u"a.dxf"_s, u"--layout"_s, u"all"_s} + kExampleTexts << 2
                                    << u""_s
                                    << usageError +
                                           u"--layout must be template, sheet, both or assembly, not \"all\""_s;
    QTest::newRow("an assembly that cannot be drawn")
        << QStringList{u"--dxf=a.dxf"_s, u"--layout=assembly"_s, u"100"_s, u"1"_s, u"40"_s, u"90"_s, u"1"_s, u"3"_s}
        << 1 << u""_s << u"Сборка отвода невозможна: радиус поворота должен быть не меньше половины диаметра.\n"_s;
    QTest::newRow("unknown surface") << QStringList{u"--dxf=a.dxf"_s, u"--surface=middle"_s} + kExampleTexts << 2
                                     << u""_s
                                     << usageError + u"--surface must be outside, mean or inside, not \"middle\"\n"_s;
    QTest::newRow("a surface in capitals, after a blank")
        << QStringList{u"--surface"_s, u"MEAN"_s} + kExampleTexts << 2 << u""_s
        << usageError + u"--surface must be outside, mean or inside, not \"MEAN\"\n"_s;
    QTest::newRow("no surface") << QStringList{u"--batch=-"_s, u"--surface="_s} << 2 << u""_s
                                << usageError + u"--surface must be outside, mean or inside, not \"\"\n"_s;
    QTest::newRow("dxf to a folder") << QStringList{u"--dxf"_s, u"/"_s} + kExampleTexts << 1 << u""_s
                                     << u"segmentor-calc: cannot write \"/\": %1\n"_s.arg(
                                            QString::fromStdString(segmentor::systemErrorText(folderError)));
    QTest::newRow("svg without a file") << kExampleTexts + QStringList{u"--svg"_s} << 2 << u""_s
                                        << usageError + u"--svg needs a file name"_s;
    QTest::newRow("svg to an empty name")
        << QStringList{u"--svg="_s} + kExampleTexts << 2 << u""_s << usageError + u"--svg needs a file name"_s;
    QTest::newRow("svg and a dxf") << QStringList{u"--svg=a.svg"_s, u"--dxf=a.dxf"_s} + kExampleTexts << 2 << u""_s
                                   << usageError +
                                          u"give only one of --labels, --commands, --script, --dxf and --svg"_s;
    QTest::newRow("svg to a folder") << QStringList{u"--svg"_s, u"/"_s} + kExampleTexts << 1 << u""_s
                                     << u"segmentor-calc: cannot write \"/\": %1\n"_s.arg(
                                            QString::fromStdString(segmentor::systemErrorText(folderError)));
    QTest::newRow("auto:0") << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"auto:0"_s, u"3"_s} << 1 << u""_s
                            << "'auto:0' is not a valid integer value.\n";
    QTest::newRow("auto in capitals") << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"AUTO"_s, u"3"_s} << 1
                                      << u""_s << "'AUTO' is not a valid integer value.\n";
    QTest::newRow("auto, an angle that is no number")
        << QStringList{u"--separator=,"_s, u"100"_s, u"1"_s, u"1000"_s, u"90.5"_s, u"auto"_s, u"3"_s} << 1 << u""_s
        << "'90.5' is not a valid floating point value.\n";
    QTest::newRow("auto, more segments than a count holds")
        << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"1e300"_s, u"auto"_s, u"3"_s} << 1 << u""_s
        << "Автоматическое число сегментов: нужно больше 1073741822 полных сегментов.\n";
    QTest::newRow("dxf of a failing calculation")
        << QStringList{u"--dxf=a.dxf"_s, u"x"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
        << "'x' is not a valid integer value.\n";
    QTest::newRow("option value after a blank")
        << QStringList{u"--separator"_s, u","_s, u"--title"_s, u"T"_s} + kExampleTexts << 0
        << " - Расчет участка трубопровода -\nT\n"
        << "";
    QTest::newRow("empty title") << QStringList{u"--title="_s} + kExampleTexts << 0
                                 << " - Расчет участка трубопровода -\n\n"
                                 << "";
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"segmentor-calc 1.1 (09.2012)\n"_s << "";
    QTest::newRow("help wins") << QStringList{u"--separator=;"_s, u"--help"_s} << 0 << u"Usage: segmentor-calc"_s << "";
    QTest::newRow("line break in the title")
        << QStringList{u"--title=a\nb"_s} + kExampleTexts << 2 << u""_s
        << usageError + u"--title must not hold control characters: \"a\\x0Ab\"\n"_s;
    QTest::newRow("escape sequence in a box text")
        << QStringList{u"1\x1b[2J"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
        << "'1\\x1B[2J' is not a valid integer value.\n";
    QTest::newRow("C1 control in a box text")
        << QStringList{u"--separator=,"_s, u"100"_s, u"1"_s + QChar(0x9B) + u"2J"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}
        << 1 << u""_s << "'1\\x9B2J' is not a valid floating point value.\n";
    QTest::newRow("right-to-left override in a box text")
        << QStringList{u"1\u202E2"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1 << u""_s
        << "'1\\u202E2' is not a valid integer value.\n";
    QTest::newRow("direction controls in an option")
        << QStringList{u"--dxf=a.dxf"_s, u"--layout=\u2066x\u200F"_s} + kExampleTexts << 2 << u""_s
        << usageError + u"--layout must be template, sheet, both or assembly, not \"\\u2066x\\u200F\"\n"_s;
    QTest::newRow("batch with texts") << QStringList{u"--batch=-"_s} + kExampleTexts << 2 << u""_s
                                      << usageError + u"--batch takes no texts"_s;
    QTest::newRow("batch without a file")
        << QStringList{u"--batch"_s} << 2 << u""_s << usageError + u"--batch needs a file name"_s;
    QTest::newRow("batch with another output")
        << QStringList{u"--batch"_s, u"-"_s, u"--labels"_s} << 2 << u""_s
        << usageError + u"--batch cannot be given with --labels, --commands, --script, --dxf or --svg"_s;
    QTest::newRow("byte-order mark without a batch")
        << QStringList{u"--bom"_s} + kExampleTexts << 2 << u""_s << usageError + u"--bom goes with --batch"_s;
    QTest::newRow("batch in code page 1251") << QStringList{u"--batch"_s, u"-"_s, u"--encoding=cp1251"_s} << 2 << u""_s
                                             << usageError + u"--batch writes UTF-8 only"_s;
    QTest::newRow("batch from a missing file") << QStringList{u"--batch"_s, u"/nonexistent/rows.csv"_s} << 1 << u""_s
                                               << u"segmentor-calc: cannot read \"/nonexistent/rows.csv\": %1\n"_s.arg(
                                                      QString::fromStdString(segmentor::systemErrorText(
#ifdef Q_OS_WIN
                                                          3 // ERROR_PATH_NOT_FOUND
#else
                                                          ENOENT
#endif
                                                          )));
}

void TestCli::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrStart);

    const CalcRun run = runCalc(args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.out);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(stdoutStart.isEmpty() ? out.isEmpty() : out.startsWith(stdoutStart), qPrintable(out));
    QVERIFY2(stderrStart.isEmpty() ? err.isEmpty() : err.startsWith(stderrStart), qPrintable(err));
    if (exitCode == 2)
        QVERIFY(err.contains(u"Usage: segmentor-calc"_s));
}

void TestCli::report_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("decimal comma") << QStringList{u"--separator=,"_s} + kExampleTexts
                                   << defaultReportLines(QString::fromUtf8(segmentor::kProgramTitle));
    QTest::newRow("full stop, utf-8 named") << QStringList{u"--encoding=utf-8"_s, u"--separator=."_s} + kExampleTexts
                                            << defaultReportLines(QString::fromUtf8(segmentor::kProgramTitle), '.');
    QTest::newRow("options after the texts")
        << kExampleTexts + QStringList{u"--title=Сегментор - [Участок 1]"_s, u"--separator=,"_s}
        << defaultReportLines(u"Сегментор - [Участок 1]"_s);
}

void TestCli::report() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);

    const CalcRun run = runCalc(args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(utf8Text(expected)));
}

void TestCli::labels() {
    const CalcRun run = runCalc(QStringList{u"--labels"_s, u"--separator=,"_s} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(utf8Text(exampleLabels())));
}

void TestCli::cp1251_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outLines");
    QTest::addColumn<QStringList>("errLines");

    QTest::newRow("report") << QStringList{u"--separator=,"_s} + kExampleTexts << 0
                            << defaultReportLines(QString::fromUtf8(segmentor::kProgramTitle)) << QStringList{};
    QTest::newRow("labels") << QStringList{u"--labels"_s, u"--separator=,"_s} + kExampleTexts << 0 << exampleLabels()
                            << QStringList{};
    // Standard error keeps the locale's encoding (UTF-8 here), whatever the output's.
    QTest::newRow("error naming a Cyrillic text")
        << QStringList{u"--separator=,"_s, u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"три"_s} << 1 << QStringList{}
        << QStringList{u"'три' is not a valid floating point value."_s};
    QTest::newRow("characters that the code page lacks")
        << QStringList{u"--separator=,"_s, u"--title=Сегментор ≠ 日本?"_s} + kExampleTexts << 0
        << defaultReportLines(u"Сегментор ? ???"_s)
        << QStringList{u"segmentor-calc: 3 characters that code page 1251 cannot hold written as \"?\""_s};
}

void TestCli::cp1251() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outLines);
    QFETCH(QStringList, errLines);

    const CalcRun run = runCalc(QStringList{u"--encoding=cp1251"_s} + args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, cp1251Text(outLines));
    QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(utf8Text(errLines)));
}

void TestCli::negativeTextAfterDoubleDash() {
    const CalcRun run = runCalc({u"--separator=,"_s, u"--"_s, u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"-3"_s});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    QCOMPARE(lines.size(), 33); // 32 lines and the empty rest after the last line feed
    QCOMPARE(lines[8], u"Припуск на толщину реза, мм = -3"_s);
    QCOMPARE(lines[28], u"Лист 1,0 x 314,2 x 825 мм"_s);
}

void TestCli::localeSeparator_data() {
    QTest::addColumn<QString>("locale"); // empty: the test's own
    QTest::addColumn<QString>("separator");

#ifdef Q_OS_WIN
    // The user's regional setting decides, whatever the C library's locale says; the tests run under two of them.
    const QString separator = QLocale::system().decimalPoint();
    QTest::addRow("the user's regional setting, \"%s\"", qPrintable(separator)) << "" << separator;
#else
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << ".";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8"
                                 << ",";
#endif
}

void TestCli::localeSeparator() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    if (!locale.isEmpty() && !localeInstalled(locale)) {
        QSKIP(qPrintable(u"locale "_s + locale +
                         u" is not installed (enable it in /etc/locale.gen and run locale-gen)"_s));
    }

    const CalcRun run = runCalc({u"100"_s, u"1"_s + separator + u"0"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, locale);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    QVERIFY(lines.size() > 10);
    QCOMPARE(lines[10], u"Длина развертки полусегмента = 314"_s + separator + u"16 мм"_s);
}

void TestCli::writeFailure_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("closedStdout"); // otherwise stdout is /dev/full
    QTest::addColumn<int>("reason");        // the system's error code

    const QStringList report = QStringList{u"--separator=,"_s} + kExampleTexts;
    QTest::newRow("report to a full disk") << report << false << ENOSPC;
    QTest::newRow("help to a full disk") << QStringList{u"--help"_s} << false << ENOSPC;
    QTest::newRow("batch to a full disk") << QStringList{u"--batch"_s, u"-"_s} << false << ENOSPC;
    QTest::newRow("report to a closed output") << report << true << EBADF;
    QTest::newRow("version to a closed output") << QStringList{u"--version"_s} << true << EBADF;
}

// Every output that fails says so with the system's reason and exits with 1.
void TestCli::writeFailure() {
    QFETCH(QStringList, args);
    QFETCH(bool, closedStdout);
    QFETCH(int, reason);
#ifdef Q_OS_WIN
    QSKIP("no /dev/full and no closed standard output here");
#endif
    if (!QFile::exists(u"/dev/full"_s))
        QSKIP("no /dev/full on this system");
    const QByteArray rows = "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\n100;1;1000;90;1;3\n";
    const CalcRun run = runCalc(args, u"C.UTF-8"_s, closedStdout ? QString() : u"/dev/full"_s, rows, closedStdout);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), u"segmentor-calc: cannot write the output: %1\n"_s.arg(
                                             QString::fromStdString(segmentor::systemErrorText(reason))));
}

void TestCli::utf8Arguments_data() {
    QTest::addColumn<QByteArray>("argument"); // the first argument's bytes, the six texts following it
    QTest::addColumn<QString>("shown");

    QTest::newRow("stray byte") << QByteArray("1\xff") << "1\\xFF";
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\\xC0\\xAF";
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("in an option") << QByteArray("--title=\xe2\x82") << "--title=\\xE2\\x82";
}

// An argument that is not UTF-8 is refused, named by its place and shown escaped.
void TestCli::utf8Arguments() {
    QFETCH(QByteArray, argument);
    QFETCH(QString, shown);
#ifdef Q_OS_WIN
    // The system's arguments are UTF-16: a lone surrogate is what cannot become UTF-8.
    if (QTest::currentDataTag() != QByteArray("surrogate"))
        QSKIP("Windows passes UTF-16 arguments");
    QProcess process;
    process.start(calcPath(), QStringList{QString(QChar(0xD800))} + kExampleTexts);
    QVERIFY(process.waitForFinished(30000));
    const QByteArray err = process.readAllStandardError();
    const int exitCode = process.exitCode();
#else
    // The bytes go through the shell's printf, since a process is given arguments as text.
    QString octal;
    for (const char byte : argument)
        octal += u"\\%1"_s.arg(unsigned(static_cast<unsigned char>(byte)), 3, 8, QLatin1Char('0'));
    QProcess process;
    process.start(
        u"/bin/sh"_s,
        QStringList{u"-c"_s, u"exec \"$0\" \"$(printf '"_s + octal + u"')\" 100 1 1000 90 1 3"_s, calcPath()});
    QVERIFY(process.waitForFinished(30000));
    const QByteArray err = process.readAllStandardError();
    const int exitCode = process.exitCode();
#endif
    QCOMPARE(exitCode, 2);
    QVERIFY2(err.startsWith("segmentor-calc: argument 1 is not valid UTF-8: \"" + shown.toUtf8() + "\"\n"),
             err.constData());
}

void TestCli::encodingNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cp1251");

    for (const char* name : {"utf-8", "UTF-8", "utf8", "Utf_8"})
        QTest::newRow(name) << name << false;
    for (const char* name : {"cp1251", "CP1251", "windows-1251", "Windows-1251", "cp-1251"})
        QTest::newRow(name) << name << true;
}

void TestCli::encodingNames() {
    QFETCH(QString, name);
    QFETCH(bool, cp1251);
    const QStringList lines = defaultReportLines(QString::fromUtf8(segmentor::kProgramTitle));
    for (const QStringList& args : {QStringList{u"--encoding="_s + name}, QStringList{u"--encoding"_s, name}}) {
        const CalcRun run = runCalc(args + QStringList{u"--separator=,"_s} + kExampleTexts);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, cp1251 ? cp1251Text(lines) : utf8Text(lines));
    }
}

// Usage errors and calculation errors alike come in the encoding the locale names, whatever the output's.
void TestCli::messagesInTheLocalesEncoding() {
#ifdef Q_OS_WIN
    QSKIP("a file or a pipe as standard error gets UTF-8 on Windows");
#endif
    const QString locale = u"ru_RU.CP1251"_s;
    if (!localeInstalled(locale))
        QSKIP("locale ru_RU.CP1251 is not installed (localedef -i ru_RU -f CP1251 ru_RU.CP1251)");
    const CalcRun calculation = runCalc(
        {u"--encoding=utf-8"_s, u"--separator=,"_s, u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"три"_s}, locale);
    QCOMPARE(calculation.exitCode, 1);
    QCOMPARE(calculation.err, cp1251Text({u"'три' is not a valid floating point value."_s}).replace("\r", ""));
    const CalcRun usage = runCalc(QStringList{u"--encoding=cp1251"_s, u"--title=Сег\tмент"_s} + kExampleTexts, locale);
    QCOMPARE(usage.exitCode, 2);
    QVERIFY(usage.err.startsWith(
        cp1251Text({u"segmentor-calc: --title must not hold control characters: \"Сег\\x09мент\""_s})
            .replace("\r", "")));
}

// The system's reason for a failure comes in the user's language.
void TestCli::systemReasonInTheUsersLanguage() {
#ifdef Q_OS_WIN
    QSKIP("Windows words its reasons in the user's interface language, not the locale's");
#endif
    const QString locale = u"ru_RU.UTF-8"_s;
    if (!localeInstalled(locale))
        QSKIP("locale ru_RU.UTF-8 is not installed");
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    const std::string reason = segmentor::systemErrorText(EISDIR);
    std::setlocale(LC_ALL, "C");
    const CalcRun run = runCalc(QStringList{u"--script=/"_s} + kExampleTexts, locale);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QString::fromUtf8("segmentor-calc: cannot write \"/\": " + QByteArray(reason.c_str()) + "\n"));
}

void TestCli::batch_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("args"); // before "--batch FILE"
    QTest::addColumn<bool>("viaStdin");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // Without --separator the locale's decimal separator reads the texts and writes the numbers.
    const char local = localeDecimalSeparator();
    const QByteArray exampleRow = expectedRow(kExampleTexts, ';', segmentor::kDefaultElbowTexts, local);
    const auto failed = [](int count, int of) {
        return u"segmentor-calc: %1 of %2 rows failed\n"_s.arg(count).arg(of).toUtf8();
    };
    QTest::newRow("semicolons") << kInputHeader + "\n100;1;1000;90;1;3\n"
                                << QStringList{} << false << 0 << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("standard input") << kInputHeader + "\n100;1;1000;90;1;3\n"
                                    << QStringList{} << true << 0 << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("no line break at the end") << kInputHeader + "\n100;1;1000;90;1;3" << QStringList{} << true << 0
                                              << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("a byte-order mark written")
        << kInputHeader + "\n100;1;1000;90;1;3\n"
        << QStringList{u"--bom"_s} << true << 0 << "\xEF\xBB\xBF" + batchHeader(';') + exampleRow << QByteArray();
    const QByteArray emptyLine =
        expectedRow({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, ';', {}, '.', u"the line is empty"_s);
    QTest::newRow("byte-order mark, CR LF, empty lines as rows")
        << "\xEF\xBB\xBF" + kInputHeader + "\r\n\r\n100;1;1000;90;1;3\r\n\n"
        << QStringList{} << false << 1 << batchHeader(';') + emptyLine + exampleRow + emptyLine << failed(2, 3);

    const QByteArray commaHeader = QByteArray(kInputHeader).replace(';', ',');
    const segmentor::ElbowTexts commaTexts{"100", "1,5", "1000", "90", "1", "3"};
    QTest::newRow("decimal comma quoted in a comma file, the numbers too")
        << commaHeader + "\n100,\"1,5\",1000,90,1,3\n"
        << QStringList{u"--separator=,"_s} << false << 0
        << batchHeader(',') +
               expectedRow({u"100"_s, u"\"1,5\""_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ',', commaTexts, ',')
        << QByteArray();
    QTest::newRow("decimal comma in a semicolon file")
        << kInputHeader + "\n100;1,5;1000;90;1;3\n"
        << QStringList{u"--separator=,"_s} << true << 0
        << batchHeader(';') +
               expectedRow({u"100"_s, u"1,5"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', commaTexts, ',')
        << QByteArray();
    QTest::newRow("full stop in a comma file, every field quoted")
        << commaHeader + "\n\"100\",\"2.5\",\"1000\",\"90\",\"1\",\"3\"\n"
        << QStringList{u"--separator"_s, u"."_s} << true << 0
        << batchHeader(',') + expectedRow({u"100"_s, u"2.5"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ',',
                                          {"100", "2.5", "1000", "90", "1", "3"}, '.')
        << QByteArray();
    QTest::newRow("doubled quotes") << kInputHeader + "\n100;1;1000;\"9\"\"0\";1;3\n"
                                    << QStringList{} << false << 1
                                    << batchHeader(';') +
                                           expectedRow(
                                               {u"100"_s, u"1"_s, u"1000"_s, u"\"9\"\"0\""_s, u"1"_s, u"3"_s}, ';', {},
                                               '.', u"\"'9\"\"0' is not a valid floating point value.\""_s, {}, u"1"_s)
                                    << failed(1, 1);
    QTest::newRow("failing rows, the batch goes on")
        << kInputHeader + "\nx;1;1000;90;1;3\n100;1;1000;90;1;3\n100;1;1000;90;1\n100;1;1000;90;1;3;7\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({u"x"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', {}, '.',
                           u"'x' is not a valid integer value."_s, {}, u"1"_s) +
               exampleRow +
               expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u""_s}, ';', {}, '.',
                           u"expected 6 fields, got 5"_s) +
               expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', {}, '.',
                           u"expected 6 fields, got 7"_s)
        << failed(3, 4);
    QTest::newRow("division by zero in a row")
        << kInputHeader + "\n100;1;1000;90;-1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"-1"_s, u"3"_s}, ';', {}, '.',
                                          u"Floating point division by zero."_s, {}, u"-1"_s)
        << failed(1, 1);
    QTest::newRow("texts a spreadsheet takes for formulas")
        << kInputHeader + "\n=1+2;+1;@A1;-1,5;-;--1\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({u"'=1+2"_s, u"+1"_s, u"'@A1"_s, u"-1,5"_s, u"'-"_s, u"'--1"_s}, ';', {}, '.',
                                          u"'=1+2' is not a valid integer value."_s)
        << failed(1, 1);
    QTest::newRow("control characters in a field")
        << kInputHeader + "\n\"1\r0\";1;1000;\x1b[2J;\t1;\r3\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({u"1\\x0D0"_s, u"1"_s, u"1000"_s, u"\\x1B[2J"_s, u"'\\x091"_s, u"'\\x0D3"_s},
                                          ';', {}, '.', u"diameter_mm must not hold control characters"_s)
        << failed(1, 1);
    QTest::newRow("a right-to-left override in a field")
        << kInputHeader + "\n100;1;1000;90;1;3\u202E\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3\\u202E"_s}, ';', {}, '.',
                                          u"'3\\u202E' is not a valid floating point value."_s, {}, u"1"_s)
        << failed(1, 1);
    QTest::newRow("a field that is not UTF-8")
        << kInputHeader + "\n100;1\xff;1000;90;1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({u"100"_s, u"1\\xFF"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', {}, '.',
                                          u"wall_mm is not valid UTF-8"_s)
        << failed(1, 1);
    QTest::newRow("a quote left open spoils its own line only")
        << kInputHeader + "\n100;1;1000;90;1;\"3\n100;1;1000;90;1;3\n100;\"1;1000;90;1;3\n100;\"1" << QStringList{}
        << false << 1
        << batchHeader(';') +
               expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', {}, '.',
                           u"the quote that opens allowance_mm is not closed on its line"_s) +
               exampleRow +
               expectedRow({u"100"_s, u"\"1;1000;90;1;3\""_s, u""_s, u""_s, u""_s, u""_s}, ';', {}, '.',
                           u"the quote that opens wall_mm is not closed on its line"_s) +
               expectedRow({u"100"_s, u"1"_s, u""_s, u""_s, u""_s, u""_s}, ';', {}, '.',
                           u"the quote that opens wall_mm is not closed on its line"_s)
        << failed(3, 4);
    QTest::newRow("text after a closing quote")
        << kInputHeader + "\n\"2\"407;1;1000;90;1;3\n100;1;1000;90;1;\"3\" \n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({u"\"2\"\"407\""_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s}, ';', {}, '.',
                           u"diameter_mm has text after its closing quote"_s) +
               expectedRow({u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"\"3\"\" \""_s}, ';', {}, '.',
                           u"allowance_mm has text after its closing quote"_s)
        << failed(2, 2);
    // Separators count towards the bound like every other byte.
    QTest::newRow("a line of separators beyond the bound")
        << kInputHeader + '\n' + QByteArray(64 * 1024 + 1, ';') + "\n100;1;1000;90;1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, ';', {}, '.',
                           u"the row is longer than 65536 bytes"_s) +
               exampleRow
        << failed(1, 2);
    // The segments column echoes the text as given, segments_used holds the count the row was calculated with.
    const auto automatic = [](const QString& angle, const QString& segments, const char* count) {
        return expectedRow({u"100"_s, u"1"_s, u"1000"_s, angle, segments, u"3"_s}, ';',
                           {"100", "1", "1000", angle.toStdString(), count, "3"}, ',');
    };
    const auto refusedAutomatic = [](const QString& diameter, const QString& angle, const QString& segments,
                                     const QString& error, const QString& used = {}) {
        return expectedRow({diameter, u"1"_s, u"1000"_s, angle, segments, u"3"_s}, ';', {}, ',', error, {}, used);
    };
    QTest::newRow("automatic segment counts")
        << kInputHeader + "\n100;1;1000;90;auto;3\n100;1;1000;90;auto:15;3\n100;1;1000;67,5;auto:22,5;3\n"
                          "100;1;1000;90;auto:0;3\n100;1;1000;9x;auto;3\n100;1;1000;1e300;auto;3\n"
                          "100;1;1000;90;Auto;3\nx;1;1000;90;auto;3\n100;1;1000;90;$A;3\n"
        << QStringList{u"--separator=,"_s} << false << 1
        << batchHeader(';') + automatic(u"90"_s, u"auto"_s, "3") + automatic(u"90"_s, u"auto:15"_s, "5") +
               automatic(u"67,5"_s, u"auto:22,5"_s, "2") +
               refusedAutomatic(u"100"_s, u"90"_s, u"auto:0"_s, u"'auto:0' is not a valid integer value."_s) +
               refusedAutomatic(u"100"_s, u"9x"_s, u"auto"_s, u"'9x' is not a valid floating point value."_s) +
               refusedAutomatic(u"100"_s, u"1e300"_s, u"auto"_s,
                                u"Автоматическое число сегментов: нужно больше 1073741822 полных сегментов."_s) +
               refusedAutomatic(u"100"_s, u"90"_s, u"Auto"_s, u"'Auto' is not a valid integer value."_s) +
               refusedAutomatic(u"x"_s, u"90"_s, u"auto"_s, u"'x' is not a valid integer value."_s, u"3"_s) +
               automatic(u"90"_s, u"$A"_s, "$A")
        << failed(5, 9);
    const QByteArray headerError = "segmentor-calc: %1: the first line must be the header "
                                   "\"diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\", optionally "
                                   "with \";surface\" (or the same with \",\")\n";
    QTest::newRow("no header") << QByteArray("100;1;1000;90;1;3\n") << QStringList{} << true << 1 << QByteArray()
                               << QByteArray(headerError).replace("%1", "standard input");
    QTest::newRow("empty input") << QByteArray() << QStringList{} << true << 1 << QByteArray()
                                 << QByteArray(headerError).replace("%1", "standard input");
    QTest::newRow("the header alone") << kInputHeader + "\n"
                                      << QStringList{} << true << 0 << batchHeader(';') << QByteArray();
    QTest::newRow("a header with a column of its own")
        << kInputHeader + ";surfaces\n100;1;1000;90;1;3;mean\n"
        << QStringList{} << true << 1 << QByteArray() << QByteArray(headerError).replace("%1", "standard input");

    // Each row is developed on its own surface, an empty one on that of --surface (the outside where none is given);
    // the output's surface column says which.
    const QByteArray surfaceHeader = kInputHeader + ";surface";
    const segmentor::ElbowTexts pipe{"159", "4,5", "250", "90", "2", "3"};
    const QStringList pipeShown = argumentsOf(pipe);
    const auto onSurface = [&](const char* surface) {
        return expectedRow(pipeShown, ';', pipe, ',', {}, QString::fromLatin1(surface));
    };
    QTest::newRow("a surface column")
        << surfaceHeader + "\n159;4,5;250;90;2;3;mean\n159;4,5;250;90;2;3;inside\n159;4,5;250;90;2;3;outside\n"
                           "159;4,5;250;90;2;3;\n"
        << QStringList{u"--separator=,"_s} << false << 0
        << batchHeader(';', true) + onSurface("mean") + onSurface("inside") + onSurface("outside") +
               onSurface("outside")
        << QByteArray();
    QTest::newRow("an empty surface takes --surface")
        << surfaceHeader + "\n159;4,5;250;90;2;3;\n159;4,5;250;90;2;3;outside\n"
        << QStringList{u"--separator=,"_s, u"--surface=inside"_s} << true << 0
        << batchHeader(';', true) + onSurface("inside") + onSurface("outside") << QByteArray();
    QTest::newRow("--surface without the column") << kInputHeader + "\n159;4,5;250;90;2;3\n"
                                                  << QStringList{u"--separator=,"_s, u"--surface"_s, u"mean"_s} << false
                                                  << 0 << batchHeader(';', true) + onSurface("mean") << QByteArray();
    QTest::newRow("--surface=outside writes the column, the numbers as without it")
        << kInputHeader + "\n100;1;1000;90;1;3\n"
        << QStringList{u"--surface=outside"_s} << false << 0
        << batchHeader(';', true) +
               expectedRow(kExampleTexts, ';', segmentor::kDefaultElbowTexts, local, {}, u"outside"_s)
        << QByteArray();
    QTest::newRow("a surface column in a comma file")
        << commaHeader + ",surface\n159,\"4,5\",250,90,2,3,\"mean\"\n"
        << QStringList{u"--separator=,"_s} << false << 0
        << batchHeader(',', true) +
               expectedRow({u"159"_s, u"\"4,5\""_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s}, ',', pipe, ',', {}, u"mean"_s)
        << QByteArray();
    const auto refused = [&](const QStringList& shown, const QString& message, const QString& surface,
                             const QString& used = {}) {
        return expectedRow(shown, ';', {}, '.', message, surface, used);
    };
    QTest::newRow("surface errors, the batch goes on")
        << surfaceHeader + "\n159;4,5;250;90;2;3;Mean\n159;0;250;90;2;3;mean\n159;80;250;90;2;3;inside\n"
                           "159;4,5;250;90;2;3\n159;4,5;250;90;2;3;mean;x\n159;4,5;250;90;2;3;\x1b\n"
                           "159;4,5;250;90;2;3;mean\n"
        << QStringList{u"--separator=,"_s} << false << 1
        << batchHeader(';', true) +
               refused(pipeShown, u"\"surface must be outside, mean or inside, not \"\"Mean\"\"\""_s, u""_s) +
               refused({u"159"_s, u"0"_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s},
                       u"Развертка по средней линии невозможна: толщина стенки должна быть больше нуля."_s, u"mean"_s,
                       u"2"_s) +
               refused(
                   {u"159"_s, u"80"_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s},
                   u"Развертка по внутреннему диаметру невозможна: две толщины стенки должны быть меньше диаметра."_s,
                   u"inside"_s, u"2"_s) +
               refused(pipeShown, u"expected 7 fields, got 6"_s, u""_s) +
               refused(pipeShown, u"expected 7 fields, got 8"_s, u""_s) +
               refused(pipeShown, u"surface must not hold control characters"_s, u""_s) + onSurface("mean")
        << failed(6, 7);
}

void TestCli::batch() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, args);
    QFETCH(bool, viaStdin);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"трубы.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(input);
    file.close();
    const CalcRun run =
        runCalc(args + QStringList{u"--batch"_s, viaStdin ? u"-"_s : path}, {}, {}, viaStdin ? input : QByteArray());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(err));
    QCOMPARE(QString::fromUtf8(run.out).split(u'\n'), QString::fromUtf8(out).split(u'\n'));
}

// An output many times the size of the pieces it is written in comes whole: every row once, in order.
void TestCli::batchLongOutput() {
    const QList<QStringList> kinds{kExampleTexts,
                                   {u"219"_s, u"2"_s, u"300"_s, u"45"_s, u"3"_s, u"5"_s},
                                   {u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"x"_s, u"3"_s},
                                   {u"2000"_s, u"20"_s, u"3000"_s, u"165"_s, u"100"_s, u"10"_s}};
    constexpr int kRows = 2000;
    QByteArray input = kInputHeader + '\n';
    QByteArray expected = batchHeader(';');
    for (int row = 0; row < kRows; ++row) {
        QStringList texts = kinds[row % kinds.size()];
        texts[0] = QString::number(100 + row);
        input += texts.join(u';').toUtf8() + '\n';
        const segmentor::ElbowTexts boxes = boxesOf(texts);
        expected += row % kinds.size() == 2 ? expectedRow(texts, ';', {}, '.', u"'x' is not a valid integer value."_s)
                                            : expectedRow(texts, ';', boxes, localeDecimalSeparator());
    }
    QVERIFY(expected.size() > 8 * 64 * 1024);
    const CalcRun run = runCalc({u"--batch"_s, u"-"_s}, {}, {}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), u"segmentor-calc: %1 of %2 rows failed\n"_s.arg(kRows / 4).arg(kRows));
    const QList<QByteArray> lines = run.out.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    QCOMPARE(lines.size(), kRows + 2); // the header and the empty rest after the last line break
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expectedLines[i]);
}

void TestCli::batchNumbersRoundTrip_data() {
    QTest::addColumn<QStringList>("args"); // before "--batch -"
    QTest::addColumn<char>("separator");   // the decimal separator of the texts and the numbers
    QTest::newRow("full stop") << QStringList{u"--separator=."_s} << '.';
    QTest::newRow("decimal comma") << QStringList{u"--separator"_s, u","_s} << ',';
    QTest::newRow("the locale's") << QStringList{} << localeDecimalSeparator();
}

// Every number reads back as the core's 8-byte value, and one significant digit fewer would not; its decimal
// separator is the one of the texts.
void TestCli::batchNumbersRoundTrip() {
    QFETCH(QStringList, args);
    QFETCH(char, separator);
    const QList<segmentor::ElbowTexts> rows{segmentor::kDefaultElbowTexts,
                                            {"101", "1", "1000", "90", "1", "3"},
                                            {"100", "1", "30", "90", "1", "3"},
                                            {"100", "1", "1000", "180", "0", "3"},
                                            {"100", "1", "1000", "0", "1", "3"},
                                            {"1000", "5", "1500", "90", "2", "3"},
                                            {"-100", "1e-300", "7", "-33.3", "-5", "0.1"}};
    QByteArray input = kInputHeader + '\n';
    for (const auto& texts : rows)
        input += argumentsOf(texts).join(u';').toUtf8().replace('.', separator) + '\n';
    const CalcRun run = runCalc(args + QStringList{u"--batch"_s, u"-"_s}, {}, {}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), rows.size() + 2); // the header and the empty rest after the last line break
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QList<QByteArray> fields = lines[row + 1].split(';');
        QCOMPARE(fields.size(), batchOutputColumns().size());
        const QList<double> expected = coreResults(rows[row], '.');
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY2(!fields[6 + i].contains(separator == '.' ? ',' : '.'), fields[6 + i].constData());
            const QByteArray text = QByteArray(fields[6 + i]).replace(separator, '.');
            double value = 0;
            const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
            QVERIFY2(error == std::errc() && end == text.constData() + text.size(), text.constData());
            QVERIFY2(std::memcmp(&value, &expected[i], sizeof value) == 0, text.constData());
            // No text of printf's, with as few significant digits as read back, is shorter.
            char fewest[64] = {};
            for (int digits = 1; digits <= 17; ++digits) {
                std::snprintf(fewest, sizeof fewest, "%.*g", digits, value); // in the test's locale, as strtod
                if (std::strtod(fewest, nullptr) == value)
                    break;
            }
            QVERIFY2(text.size() <= qsizetype(std::strlen(fewest)), (text + " against " + fewest).constData());
        }
    }
}

void TestCli::commands_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C.UTF-8") << "C.UTF-8";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8";
}

// The three texts exactly as the CAD program is sent them, whatever the user's decimal separator.
void TestCli::commands() {
    QFETCH(QString, locale);
    const CalcRun run = runCalc(QStringList{u"--commands"_s} + kExampleTexts, locale);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("_pline\r0,0\r314,0\r314,394\r301,394\r"));
    QVERIFY(run.out.endsWith("\r13,394\r0,394\r0,0\r\r_.zoom _e\r_regenall\r"));
    QCOMPARE(run.out.size(), 213 + 10 + 10);
    QCOMPARE(run.err, QByteArray());
}

// The script holds the same inputs, one a line with CR LF, and nothing goes to stdout.
void TestCli::script() {
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"колено.scr"_s);
    const CalcRun commands = runCalc(QStringList{u"--commands"_s} + kExampleTexts);
    const CalcRun run = runCalc(QStringList{u"--script"_s, path} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(commands.out).replace("\r", "\r\n"));
}

void TestCli::drawingFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("layout");
    QTest::addColumn<segmentor::DevelopedSurface>("surface");
    using segmentor::DevelopedSurface;
    using segmentor::output::Layout;
    for (const QString& format : {u"dxf"_s, u"svg"_s}) {
        const auto row = [&format](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(format), name);
        };
        row("template by default") << format << QStringList{} << int(Layout::Template) << DevelopedSurface::Outside;
        row("template") << format << QStringList{u"--layout=template"_s} << int(Layout::Template)
                        << DevelopedSurface::Outside;
        row("sheet") << format << QStringList{u"--layout"_s, u"sheet"_s} << int(Layout::Sheet)
                     << DevelopedSurface::Outside;
        row("both") << format << QStringList{u"--layout=both"_s} << int(Layout::Both) << DevelopedSurface::Outside;
        row("template, the outside named")
            << format << QStringList{u"--surface=outside"_s} << int(Layout::Template) << DevelopedSurface::Outside;
        row("template, the mean line") << format << QStringList{u"--surface=mean"_s} << int(Layout::Template)
                                       << DevelopedSurface::Mean;
        row("both, the inside") << format << QStringList{u"--surface"_s, u"inside"_s, u"--layout=both"_s}
                                << int(Layout::Both) << DevelopedSurface::Inside;
        row("assembly") << format << QStringList{u"--layout=assembly"_s} << int(Layout::Assembly)
                        << DevelopedSurface::Outside;
        row("assembly, the mean line named") << format << QStringList{u"--layout=assembly"_s, u"--surface=mean"_s}
                                             << int(Layout::Assembly) << DevelopedSurface::Mean;
    }
}

// The file holds the drawings of the layout asked for, from the inputs as given, developed on the surface asked for
// with its note, dated today, written by the format's row of the table; nothing goes to stdout. The outside's are
// the calculation's own drawings, as they were before there were surfaces.
void TestCli::drawingFile() {
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    QFETCH(int, layout);
    QFETCH(segmentor::DevelopedSurface, surface);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"колено."_s + format);
    const QStringList texts{u"100"_s, u"1,5"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s};
    const CalcRun run = runCalc(QStringList{u"--separator=,"_s, u"--"_s + format, path} + options + texts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    const segmentor::ElbowTexts boxes = boxesOf(texts);
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    segmentor::ParseElbowInput(boxes, ',', input);
    segmentor::ComputeHalfSegmentGeometry(input, result);
    segmentor::ComputeSheetMaterial(input, result);
    segmentor::output::DrawingInfo info{boxes, segmentor::output::todayText(), segmentor::kProgramTitle, ',', {}};
    if (surface != segmentor::DevelopedSurface::Outside) {
        result = segmentor::developedResult(input, surface);
        info.surfaceNote = segmentor::surfaceNote(input, surface, ',');
        QVERIFY(!info.surfaceNote.empty());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string expected = segmentor::output::writerNamed(format.toStdString())
                                     ->bytesOf(layoutFigure(segmentor::output::Layout(layout), result, input, info));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(expected));
}

// The default elbow's drawing on the outside is the same file whether the outside is named or not.
void TestCli::outsideDrawingAsBefore() {
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QByteArray> files;
    for (const QStringList& options : {QStringList{}, QStringList{u"--surface=outside"_s}}) {
        const QString path = folder.filePath(u"%1.dxf"_s.arg(files.size()));
        const CalcRun run = runCalc(QStringList{u"--dxf"_s, path} + options + kExampleTexts);
        QCOMPARE(run.exitCode, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        files << file.readAll();
    }
    QVERIFY(!files[0].isEmpty());
    QCOMPARE(files[1], files[0]);
}

void TestCli::surfaceRefused_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("message");
    for (const QString& format : {u"dxf"_s, u"svg"_s}) {
        QTest::addRow("%s, mean, no wall", qPrintable(format))
            << format << "mean"
            << "0"
            << "Развертка по средней линии невозможна: толщина стенки должна быть больше нуля.\n";
        QTest::addRow("%s, inside, two walls over the diameter", qPrintable(format))
            << format << "inside"
            << "80"
            << "Развертка по внутреннему диаметру невозможна: две толщины стенки должны быть меньше диаметра.\n";
    }
}

// A surface that the pipe has not is refused as a calculation error, and no file is written.
void TestCli::surfaceRefused() {
    QFETCH(QString, format);
    QFETCH(QString, surface);
    QFETCH(QString, wall);
    QFETCH(QString, message);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"колено."_s + format);
    const CalcRun run =
        runCalc({u"--"_s + format, path, u"--surface="_s + surface, u"159"_s, wall, u"250"_s, u"90"_s, u"2"_s, u"3"_s});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), message);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestCli::textOutputsKeepTheDiameter_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("report") << QStringList{u"--separator=,"_s};
    QTest::newRow("report in code page 1251") << QStringList{u"--encoding=cp1251"_s};
    QTest::newRow("labels") << QStringList{u"--labels"_s};
    QTest::newRow("commands") << QStringList{u"--commands"_s};
}

// The report, the labels and the CAD commands are those of the diameter as typed, whatever surface is named.
void TestCli::textOutputsKeepTheDiameter() {
    QFETCH(QStringList, options);
    const QStringList texts{u"159"_s, u"4.5"_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s};
    const CalcRun typed = runCalc(options + QStringList{u"--separator=."_s} + texts);
    QCOMPARE(typed.exitCode, 0);
    QVERIFY(!typed.out.isEmpty());
    for (const char* surface : {"outside", "mean", "inside"}) {
        const CalcRun run =
            runCalc(options + QStringList{u"--separator=."_s, u"--surface="_s + QLatin1String(surface)} + texts);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, typed.out);
    }
}

void TestCli::autoSegments_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("segments");
    QTest::addColumn<QString>("count");   // the full segments that the segment text stands for
    QTest::addColumn<QString>("drawing"); // a drawing file's format, written instead of the output; empty: none
    QTest::newRow("report, auto") << QStringList{} << u"90"_s << u"auto"_s << u"3"_s << u""_s;
    QTest::newRow("report, auto:45") << QStringList{} << u"90"_s << u"auto:45"_s << u"1"_s << u""_s;
    QTest::newRow("report, auto:22,5") << QStringList{u"--separator=,"_s} << u"67,5"_s << u"auto:22,5"_s << u"2"_s
                                       << u""_s;
    QTest::newRow("labels, auto:15") << QStringList{u"--labels"_s} << u"90"_s << u"auto:15"_s << u"5"_s << u""_s;
    QTest::newRow("commands, auto:11.25")
        << QStringList{u"--commands"_s} << u"45"_s << u"auto:11.25"_s << u"3"_s << u""_s;
    QTest::newRow("svg, auto:30") << QStringList{u"--layout=both"_s} << u"90"_s << u"auto:30"_s << u"2"_s << u"svg"_s;
}

// The segment text that asks for "auto" gives every output that its count gives, the report's input line included.
void TestCli::autoSegments() {
    QFETCH(QStringList, options);
    QFETCH(QString, angle);
    QFETCH(QString, segments);
    QFETCH(QString, count);
    QFETCH(QString, drawing);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto outputOf = [&](const QString& text) {
        const QString path = folder.filePath(text + u"."_s + drawing);
        QStringList args = options;
        if (!drawing.isEmpty())
            args << u"--"_s + drawing << path;
        const CalcRun run = runCalc(args + QStringList{u"100"_s, u"1"_s, u"1000"_s, angle, text, u"3"_s});
        QFile file(path);
        return std::pair{run, drawing.isEmpty() || !file.open(QIODevice::ReadOnly) ? run.out : file.readAll()};
    };
    const auto [run, output] = outputOf(segments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(output, outputOf(count).second);
    if (options.isEmpty() || options == QStringList{u"--separator=,"_s})
        QCOMPARE(run.out.split('\n')[7], (u"Количество полных сегментов = "_s + count).toUtf8());
}

#ifdef SEGMENTOR_PYTHON3
void TestCli::drawingOnTheSurface_data() {
    QTest::addColumn<QStringList>("texts");        // with a decimal comma
    QTest::addColumn<QString>("surface");          // the option's value
    QTest::addColumn<double>("developedDiameter"); // of the surface, in millimetres
    QTest::addColumn<QString>("note");             // what the title block writes of the surface; empty: nothing
    const QStringList pipe{u"159"_s, u"4,5"_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s};
    const QStringList wide{u"530"_s, u"8"_s, u"750"_s, u"90"_s, u"3"_s, u"3"_s};
    QTest::newRow("159 x 4,5, outside") << pipe << "outside" << 159.0 << "";
    QTest::newRow("159 x 4,5, mean") << pipe << "mean" << 154.5 << "Развертка по средней линии, Ø 154,5 мм";
    QTest::newRow("159 x 4,5, inside") << pipe << "inside" << 150.0 << "Развертка по внутреннему диаметру, Ø 150 мм";
    QTest::newRow("530 x 8, mean") << wide << "mean" << 522.0 << "Развертка по средней линии, Ø 522 мм";
    QTest::newRow("530 x 8, inside") << wide << "inside" << 514.0 << "Развертка по внутреннему диаметру, Ø 514 мм";
}

// Read back by an independent reader, the strip is as long as the development length formula gives on the surface's
// diameter (its 3.14159265 in extended precision, stored as an 8-byte real), its marking lines reach the core's
// ordinates for that surface, and its text layer names the surface (the outside's names none).
void TestCli::drawingOnTheSurface() {
    QFETCH(QStringList, texts);
    QFETCH(QString, surface);
    QFETCH(double, developedDiameter);
    QFETCH(QString, note);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"колено.dxf"_s);
    const CalcRun run = runCalc(QStringList{u"--separator=,"_s, u"--dxf"_s, path, u"--surface="_s + surface} + texts);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject read = readWithEzdxf(SEGMENTOR_PYTHON3, path);
    QVERIFY(!read.isEmpty());

    const segmentor::ElbowTexts boxes = boxesOf(texts);
    segmentor::ElbowInput input;
    segmentor::ParseElbowInput(boxes, ',', input);
    const segmentor::ElbowResult developed =
        segmentor::developedResult(input, *segmentor::surfaceNamed(surface.toStdString()));
    const double length = static_cast<double>(static_cast<long double>(developedDiameter) * 3.14159265L);
    QList<double> ordinates;
    for (int k = 0; k <= 24; ++k)
        ordinates << developed.MarkingOrdinates[std::size_t(std::abs(k - 12))];

    double stripEnd = 0;
    QList<double> tops;
    QStringList written;
    for (const QJsonValue& value : read[u"entities"_s].toArray()) {
        const QJsonObject entity = value.toObject();
        const QString layer = entity[u"layer"_s].toString();
        const QJsonArray points = entity[u"points"_s].toArray();
        if (layer == u"CUT"_s) {
            for (const QJsonValue& point : points)
                stripEnd = std::max(stripEnd, point.toArray()[0].toDouble());
        } else if (layer == u"MARK"_s) {
            QCOMPARE(points.size(), 2);
            tops << points[1].toArray()[1].toDouble();
        } else if (entity[u"type"_s].toString() == u"TEXT"_s) {
            written << entity[u"text"_s].toString();
        }
    }
    // Exactly: QCOMPARE would forgive the last digits.
    const auto text = [](double value) { return QByteArray::number(value, 'g', 17); };
    QVERIFY2(stripEnd == length, (text(stripEnd) + " against " + text(length)).constData());
    std::sort(tops.begin(), tops.end());
    std::sort(ordinates.begin(), ordinates.end());
    QCOMPARE(tops.size(), ordinates.size());
    for (qsizetype i = 0; i < tops.size(); ++i)
        QVERIFY2(tops[i] == ordinates[i], (text(tops[i]) + " against " + text(ordinates[i])).constData());
    const QStringList notes = written.filter(u"Развертка"_s);
    QCOMPARE(notes, note.isEmpty() ? QStringList{} : QStringList{note});
}
#endif

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
