// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/command.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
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

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using segmentor::test::defaultReportLines;

namespace {

using CalcRun = segmentor::test::ProgramRun;

// The calculator of this build, found from the test's own folder (a path of the system the test runs on).
QString calcPath() {
    return segmentor::test::programBesideTest(SEGMENTOR_CALC_RELATIVE_PATH);
}

// Runs segmentor-calc with the given arguments and LC_ALL (none: the test's own locale); stdout goes to `stdoutFile`
// when one is given.
CalcRun runCalc(const QStringList& args, const QString& locale = "C.UTF-8", const QString& stdoutFile = {},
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
        environment.insert("LC_ALL", locale);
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

// The example: the texts a new section starts with.
const QStringList kExampleTexts = argumentsOf(segmentor::kDefaultElbowTexts);

// The marking ordinates of the example, long side first, with a decimal comma.
const QStringList kExampleOrdinates{"434,9", "434,2", "432,1", "428,9", "424,6", "419,6", "414,2",
                                    "408,9", "403,9", "399,6", "396,3", "394,2", "393,5"};

// The labels of the example with a decimal comma, in the order they are set.
QStringList exampleLabels() {
    QStringList lines;
    const auto label = [&lines](int number, const QString& text) {
        lines << QString("Label%1\t%2").arg(number).arg(text);
    };
    for (int i = 0; i <= 12; ++i)
        label(24 - i, kExampleOrdinates[i]);
    for (int i = 1; i <= 12; ++i)
        label(24 + i, kExampleOrdinates[i]);
    label(37, "314,2");
    label(38, "157,08");
    label(39, "13,090");
    label(40, "434,9");
    label(42, "393,5");
    label(44, "414,2");
    label(41, "100,00");
    label(50, "Лист 1,0 x 314,2 x 831 мм");
    label(51, "( 2,050 кг )");
    return lines;
}

QByteArray utf8Text(const QStringList& lines) {
    return lines.isEmpty() ? QByteArray() : (lines.join('\n') + '\n').toUtf8();
}

// Code page 1251 by its own small table: ASCII as it is, "А" … "я" at 0xC0 … 0xFF.
QByteArray cp1251Text(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const QChar c : line + "\r\n") {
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

// The column names of a batch's output, in their order.
QStringList batchOutputColumns() {
    QStringList columns{"diameter_mm",           "wall_mm",        "radius_mm", "angle_deg", "segments", "allowance_mm",
                        "development_length_mm", "marking_step_mm"};
    for (int i = 0; i <= 12; ++i)
        columns << QString("ordinate_%1_mm").arg(i);
    return columns << "sheet_width_mm"
                   << "sheet_mass_kg"
                   << "sheets_per_section"
                   << "section_mass_kg"
                   << "error";
}

// The shortest text of the value, with the decimal separator given.
template <class Number> QByteArray shortest(Number value, char decimalSeparator) {
    char text[32];
    return QByteArray(text, int(std::to_chars(text, text + sizeof text, value).ptr - text))
        .replace('.', decimalSeparator);
}

// The result columns of the texts as the core computes them, every value rounded to an 8-byte real.
QList<double> coreResults(const segmentor::ElbowTexts& texts, char decimalSeparator) {
    segmentor::NoDisplay display;
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    segmentor::runCalculation(texts, decimalSeparator, "", input, result, display);
    QList<double> values{result.DevelopmentLengthMm, double((long double)result.DevelopmentLengthMm / 24)};
    for (const double ordinate : result.MarkingOrdinates)
        values << ordinate;
    return values << double(segmentor::SheetWidthMm(input, result)) << result.SheetMassKg
                  << double(segmentor::SheetsPerSection(input)) << double(segmentor::SectionMassKg(input, result));
}

// One expected output row: `shown` are the six input fields as the output writes them (quoted, escaped), `texts`
// what the calculation reads; then the core's results, written with the decimal separator and quoted where it is the
// field separator, or empty columns and `error` as the output writes it.
QByteArray expectedRow(const QStringList& shown, char separator, const segmentor::ElbowTexts& texts,
                       char decimalSeparator, const QString& error = {}) {
    QByteArray row = shown.join(separator).toUtf8();
    if (!error.isEmpty())
        return row + QByteArray(20, separator) + error.toUtf8() + '\n';
    const QList<double> values = coreResults(texts, decimalSeparator);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // 17: the sheet count
        const QByteArray text = i == 17 ? shortest(int(values[i]), '.') : shortest(values[i], decimalSeparator);
        row += separator + (text.contains(separator) ? '"' + text + '"' : text);
    }
    return row + separator + '\n';
}

// The decimal separator of the test's own locale, which the calculator takes when no --separator is given.
char localeDecimalSeparator() {
    return QLocale::system().decimalPoint() == "," ? ',' : '.';
}

QByteArray batchHeader(char separator) {
    return batchOutputColumns().join(separator).toUtf8() + '\n';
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

    const QString usageError = "segmentor-calc: ";
    QTest::newRow("report") << QStringList{"--separator=,"} + kExampleTexts << 0
                            << QString(" - Расчет участка трубопровода -\n") + segmentor::kProgramTitle + "\n"
                            << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: segmentor-calc [OPTION]... [--] D t R A n k\n"
                          << "";
    QTest::newRow("empty text") << QStringList{"", "1", "1000", "90", "1", "3"} << 1 << ""
                                << "'' is not a valid integer value.\n";
    QTest::newRow("real with the other separator")
        << QStringList{"--separator=.", "100", "1,5", "1000", "90", "1", "3"} << 1 << ""
        << "'1,5' is not a valid floating point value.\n";
    QTest::newRow("division by zero") << QStringList{"100", "1", "1000", "90", "--", "-1", "3"} << 1 << ""
                                      << "Floating point division by zero.\n";
    QTest::newRow("five texts") << kExampleTexts.mid(1) << 2 << "" << usageError + "expected 6 texts";
    QTest::newRow("seven texts") << kExampleTexts + QStringList{"3"} << 2 << "" << usageError + "expected 6 texts";
    QTest::newRow("negative text before --")
        << QStringList{"100", "1", "1000", "90", "1", "-3"} << 2 << "" << usageError + "unknown option \"-3\"";
    QTest::newRow("unknown option") << QStringList{"--verbose"} + kExampleTexts << 2 << ""
                                    << usageError + "unknown option \"--verbose\"";
    QTest::newRow("bad separator") << QStringList{"--separator=;"} + kExampleTexts << 2 << ""
                                   << usageError + "--separator must be";
    QTest::newRow("bad encoding") << QStringList{"--encoding=koi8-r"} + kExampleTexts << 2 << ""
                                  << usageError + "--encoding must be";
    QTest::newRow("commands") << QStringList{"--commands"} + kExampleTexts << 0 << "_pline\r0,0\r314,0\r314,394\r"
                              << "";
    QTest::newRow("commands of a failing calculation")
        << QStringList{"--commands", "x", "1", "1000", "90", "1", "3"} << 1 << ""
        << "'x' is not a valid integer value.\n";
    QTest::newRow("two outputs") << QStringList{"--commands", "--labels"} + kExampleTexts << 2 << ""
                                 << usageError + "give only one of --labels, --commands, --script, --dxf and --svg";
    QTest::newRow("script without a file")
        << kExampleTexts + QStringList{"--script"} << 2 << "" << usageError + "--script needs a file name";
    QTest::newRow("script to an empty name")
        << QStringList{"--script="} + kExampleTexts << 2 << "" << usageError + "--script needs a file name";
#ifdef Q_OS_WIN
    const int folderError = 5; // ERROR_ACCESS_DENIED: Windows refuses to open a folder for writing so
#else
    const int folderError = EISDIR;
#endif
    QTest::newRow("script to a folder")
        << QStringList{"--script", "/"} + kExampleTexts << 1 << ""
        << QString("segmentor-calc: cannot write \"/\": %1\n").arg(segmentor::systemErrorText(folderError).c_str());
    QTest::newRow("dxf without a file") << kExampleTexts + QStringList{"--dxf"} << 2 << ""
                                        << usageError + "--dxf needs a file name";
    QTest::newRow("dxf and a script") << QStringList{"--dxf=a.dxf", "--script=a.scr"} + kExampleTexts << 2 << ""
                                      << usageError +
                                             "give only one of --labels, --commands, --script, --dxf and --svg";
    QTest::newRow("layout without dxf") << QStringList{"--layout=sheet"} + kExampleTexts << 2 << ""
                                        << usageError + "--layout goes with --dxf or --svg";
    QTest::newRow("unknown layout") << QStringList{"--dxf", "a.dxf", "--layout", "all"} + kExampleTexts << 2 << ""
                                    << usageError + "--layout must be template, sheet or both, not \"all\"";
    QTest::newRow("dxf to a folder")
        << QStringList{"--dxf", "/"} + kExampleTexts << 1 << ""
        << QString("segmentor-calc: cannot write \"/\": %1\n").arg(segmentor::systemErrorText(folderError).c_str());
    QTest::newRow("svg without a file") << kExampleTexts + QStringList{"--svg"} << 2 << ""
                                        << usageError + "--svg needs a file name";
    QTest::newRow("svg to an empty name")
        << QStringList{"--svg="} + kExampleTexts << 2 << "" << usageError + "--svg needs a file name";
    QTest::newRow("svg and a dxf") << QStringList{"--svg=a.svg", "--dxf=a.dxf"} + kExampleTexts << 2 << ""
                                   << usageError + "give only one of --labels, --commands, --script, --dxf and --svg";
    QTest::newRow("svg to a folder")
        << QStringList{"--svg", "/"} + kExampleTexts << 1 << ""
        << QString("segmentor-calc: cannot write \"/\": %1\n").arg(segmentor::systemErrorText(folderError).c_str());
    QTest::newRow("dxf of a failing calculation")
        << QStringList{"--dxf=a.dxf", "x", "1", "1000", "90", "1", "3"} << 1 << ""
        << "'x' is not a valid integer value.\n";
    QTest::newRow("option value after a blank") << QStringList{"--separator", ",", "--title", "T"} + kExampleTexts << 0
                                                << " - Расчет участка трубопровода -\nT\n"
                                                << "";
    QTest::newRow("empty title") << QStringList{"--title="} + kExampleTexts << 0
                                 << " - Расчет участка трубопровода -\n\n"
                                 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "segmentor-calc 1.1 (09.2012)\n"
                             << "";
    QTest::newRow("help wins") << QStringList{"--separator=;", "--help"} << 0 << "Usage: segmentor-calc"
                               << "";
    QTest::newRow("line break in the title") << QStringList{"--title=a\nb"} + kExampleTexts << 2 << ""
                                             << usageError + "--title must not hold control characters: \"a\\x0Ab\"\n";
    QTest::newRow("escape sequence in a box text") << QStringList{"1\x1b[2J", "1", "1000", "90", "1", "3"} << 1 << ""
                                                   << "'1\\x1B[2J' is not a valid integer value.\n";
    QTest::newRow("C1 control in a box text")
        << QStringList{"--separator=,", "100", QString("1") + QChar(0x9B) + "2J", "1000", "90", "1", "3"} << 1 << ""
        << "'1\\x9B2J' is not a valid floating point value.\n";
    QTest::newRow("right-to-left override in a box text")
        << QStringList{"1\u202E2", "1", "1000", "90", "1", "3"} << 1 << ""
        << "'1\\u202E2' is not a valid integer value.\n";
    QTest::newRow("direction controls in an option")
        << QStringList{"--dxf=a.dxf", "--layout=\u2066x\u200F"} + kExampleTexts << 2 << ""
        << usageError + "--layout must be template, sheet or both, not \"\\u2066x\\u200F\"\n";
    QTest::newRow("batch with texts") << QStringList{"--batch=-"} + kExampleTexts << 2 << ""
                                      << usageError + "--batch takes no texts";
    QTest::newRow("batch without a file")
        << QStringList{"--batch"} << 2 << "" << usageError + "--batch needs a file name";
    QTest::newRow("batch with another output")
        << QStringList{"--batch", "-", "--labels"} << 2 << ""
        << usageError + "--batch cannot be given with --labels, --commands, --script, --dxf or --svg";
    QTest::newRow("byte-order mark without a batch")
        << QStringList{"--bom"} + kExampleTexts << 2 << "" << usageError + "--bom goes with --batch";
    QTest::newRow("batch in code page 1251")
        << QStringList{"--batch", "-", "--encoding=cp1251"} << 2 << "" << usageError + "--batch writes UTF-8 only";
    QTest::newRow("batch from a missing file") << QStringList{"--batch", "/nonexistent/rows.csv"} << 1 << ""
                                               << QString("segmentor-calc: cannot read \"/nonexistent/rows.csv\": %1\n")
                                                      .arg(segmentor::systemErrorText(
#ifdef Q_OS_WIN
                                                               3 // ERROR_PATH_NOT_FOUND
#else
                                                               ENOENT
#endif
                                                               )
                                                               .c_str());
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
        QVERIFY(err.contains("Usage: segmentor-calc"));
}

void TestCli::report_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("decimal comma") << QStringList{"--separator=,"} + kExampleTexts
                                   << defaultReportLines(segmentor::kProgramTitle);
    QTest::newRow("full stop, utf-8 named") << QStringList{"--encoding=utf-8", "--separator=."} + kExampleTexts
                                            << defaultReportLines(segmentor::kProgramTitle, '.');
    QTest::newRow("options after the texts")
        << kExampleTexts + QStringList{"--title=Сегментор - [Участок 1]", "--separator=,"}
        << defaultReportLines("Сегментор - [Участок 1]");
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
    const CalcRun run = runCalc(QStringList{"--labels", "--separator=,"} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(utf8Text(exampleLabels())));
}

void TestCli::cp1251_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outLines");
    QTest::addColumn<QStringList>("errLines");

    QTest::newRow("report") << QStringList{"--separator=,"} + kExampleTexts << 0
                            << defaultReportLines(segmentor::kProgramTitle) << QStringList{};
    QTest::newRow("labels") << QStringList{"--labels", "--separator=,"} + kExampleTexts << 0 << exampleLabels()
                            << QStringList{};
    // Standard error keeps the locale's encoding (UTF-8 here), whatever the output's.
    QTest::newRow("error naming a Cyrillic text")
        << QStringList{"--separator=,", "100", "1", "1000", "90", "1", "три"} << 1 << QStringList{}
        << QStringList{"'три' is not a valid floating point value."};
    QTest::newRow("characters that the code page lacks")
        << QStringList{"--separator=,", "--title=Сегментор ≠ 日本?"} + kExampleTexts << 0
        << defaultReportLines("Сегментор ? ???")
        << QStringList{"segmentor-calc: 3 characters that code page 1251 cannot hold written as \"?\""};
}

void TestCli::cp1251() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outLines);
    QFETCH(QStringList, errLines);

    const CalcRun run = runCalc(QStringList{"--encoding=cp1251"} + args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, cp1251Text(outLines));
    QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(utf8Text(errLines)));
}

void TestCli::negativeTextAfterDoubleDash() {
    const CalcRun run = runCalc({"--separator=,", "--", "100", "1", "1000", "90", "1", "-3"});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    QCOMPARE(lines.size(), 33); // 32 lines and the empty rest after the last line feed
    QCOMPARE(lines[8], "Припуск на толщину реза, мм = -3");
    QCOMPARE(lines[28], "Лист 1,0 x 314,2 x 825 мм");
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
    if (!locale.isEmpty() && !localeInstalled(locale))
        QSKIP(qPrintable("locale " + locale + " is not installed (enable it in /etc/locale.gen and run locale-gen)"));

    const CalcRun run = runCalc({"100", "1" + separator + "0", "1000", "90", "1", "3"}, locale);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    QVERIFY(lines.size() > 10);
    QCOMPARE(lines[10], "Длина развертки полусегмента = 314" + separator + "16 мм");
}

void TestCli::writeFailure_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("closedStdout"); // otherwise stdout is /dev/full
    QTest::addColumn<int>("reason");        // the system's error code

    const QStringList report = QStringList{"--separator=,"} + kExampleTexts;
    QTest::newRow("report to a full disk") << report << false << ENOSPC;
    QTest::newRow("help to a full disk") << QStringList{"--help"} << false << ENOSPC;
    QTest::newRow("batch to a full disk") << QStringList{"--batch", "-"} << false << ENOSPC;
    QTest::newRow("report to a closed output") << report << true << EBADF;
    QTest::newRow("version to a closed output") << QStringList{"--version"} << true << EBADF;
}

// Every output that fails says so with the system's reason and exits with 1.
void TestCli::writeFailure() {
    QFETCH(QStringList, args);
    QFETCH(bool, closedStdout);
    QFETCH(int, reason);
#ifdef Q_OS_WIN
    QSKIP("no /dev/full and no closed standard output here");
#endif
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full on this system");
    const QByteArray rows = "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\n100;1;1000;90;1;3\n";
    const CalcRun run = runCalc(args, "C.UTF-8", closedStdout ? QString() : "/dev/full", rows, closedStdout);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QString("segmentor-calc: cannot write the output: %1\n").arg(segmentor::systemErrorText(reason).c_str()));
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
        octal += QString("\\%1").arg(unsigned(static_cast<unsigned char>(byte)), 3, 8, QChar('0'));
    QProcess process;
    process.start("/bin/sh",
                  QStringList{"-c", "exec \"$0\" \"$(printf '" + octal + "')\" 100 1 1000 90 1 3", calcPath()});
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
    const QStringList lines = defaultReportLines(segmentor::kProgramTitle);
    for (const QStringList& args : {QStringList{"--encoding=" + name}, QStringList{"--encoding", name}}) {
        const CalcRun run = runCalc(args + QStringList{"--separator=,"} + kExampleTexts);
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
    const QString locale = "ru_RU.CP1251";
    if (!localeInstalled(locale))
        QSKIP("locale ru_RU.CP1251 is not installed (localedef -i ru_RU -f CP1251 ru_RU.CP1251)");
    const CalcRun calculation =
        runCalc({"--encoding=utf-8", "--separator=,", "100", "1", "1000", "90", "1", "три"}, locale);
    QCOMPARE(calculation.exitCode, 1);
    QCOMPARE(calculation.err, cp1251Text({"'три' is not a valid floating point value."}).replace("\r", ""));
    const CalcRun usage = runCalc(QStringList{"--encoding=cp1251", "--title=Сег\tмент"} + kExampleTexts, locale);
    QCOMPARE(usage.exitCode, 2);
    QVERIFY(usage.err.startsWith(
        cp1251Text({"segmentor-calc: --title must not hold control characters: \"Сег\\x09мент\""}).replace("\r", "")));
}

// The system's reason for a failure comes in the user's language.
void TestCli::systemReasonInTheUsersLanguage() {
#ifdef Q_OS_WIN
    QSKIP("Windows words its reasons in the user's interface language, not the locale's");
#endif
    const QString locale = "ru_RU.UTF-8";
    if (!localeInstalled(locale))
        QSKIP("locale ru_RU.UTF-8 is not installed");
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    const std::string reason = segmentor::systemErrorText(EISDIR);
    std::setlocale(LC_ALL, "C");
    const CalcRun run = runCalc(QStringList{"--script=/"} + kExampleTexts, locale);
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
        return QString("segmentor-calc: %1 of %2 rows failed\n").arg(count).arg(of).toUtf8();
    };
    QTest::newRow("semicolons") << kInputHeader + "\n100;1;1000;90;1;3\n"
                                << QStringList{} << false << 0 << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("standard input") << kInputHeader + "\n100;1;1000;90;1;3\n"
                                    << QStringList{} << true << 0 << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("no line break at the end") << kInputHeader + "\n100;1;1000;90;1;3" << QStringList{} << true << 0
                                              << batchHeader(';') + exampleRow << QByteArray();
    QTest::newRow("a byte-order mark written")
        << kInputHeader + "\n100;1;1000;90;1;3\n"
        << QStringList{"--bom"} << true << 0 << "\xEF\xBB\xBF" + batchHeader(';') + exampleRow << QByteArray();
    const QByteArray emptyLine = expectedRow({"", "", "", "", "", ""}, ';', {}, '.', "the line is empty");
    QTest::newRow("byte-order mark, CR LF, empty lines as rows")
        << "\xEF\xBB\xBF" + kInputHeader + "\r\n\r\n100;1;1000;90;1;3\r\n\n"
        << QStringList{} << false << 1 << batchHeader(';') + emptyLine + exampleRow + emptyLine << failed(2, 3);

    const QByteArray commaHeader = QByteArray(kInputHeader).replace(';', ',');
    const segmentor::ElbowTexts commaTexts{"100", "1,5", "1000", "90", "1", "3"};
    QTest::newRow("decimal comma quoted in a comma file, the numbers too")
        << commaHeader + "\n100,\"1,5\",1000,90,1,3\n"
        << QStringList{"--separator=,"} << false << 0
        << batchHeader(',') + expectedRow({"100", "\"1,5\"", "1000", "90", "1", "3"}, ',', commaTexts, ',')
        << QByteArray();
    QTest::newRow("decimal comma in a semicolon file")
        << kInputHeader + "\n100;1,5;1000;90;1;3\n"
        << QStringList{"--separator=,"} << true << 0
        << batchHeader(';') + expectedRow({"100", "1,5", "1000", "90", "1", "3"}, ';', commaTexts, ',') << QByteArray();
    QTest::newRow("full stop in a comma file, every field quoted")
        << commaHeader + "\n\"100\",\"2.5\",\"1000\",\"90\",\"1\",\"3\"\n"
        << QStringList{"--separator", "."} << true << 0
        << batchHeader(',') +
               expectedRow({"100", "2.5", "1000", "90", "1", "3"}, ',', {"100", "2.5", "1000", "90", "1", "3"}, '.')
        << QByteArray();
    QTest::newRow("doubled quotes") << kInputHeader + "\n100;1;1000;\"9\"\"0\";1;3\n"
                                    << QStringList{} << false << 1
                                    << batchHeader(';') +
                                           expectedRow({"100", "1", "1000", "\"9\"\"0\"", "1", "3"}, ';', {}, '.',
                                                       "\"'9\"\"0' is not a valid floating point value.\"")
                                    << failed(1, 1);
    QTest::newRow("failing rows, the batch goes on")
        << kInputHeader + "\nx;1;1000;90;1;3\n100;1;1000;90;1;3\n100;1;1000;90;1\n100;1;1000;90;1;3;7\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({"x", "1", "1000", "90", "1", "3"}, ';', {}, '.', "'x' is not a valid integer value.") +
               exampleRow + expectedRow({"100", "1", "1000", "90", "1", ""}, ';', {}, '.', "expected 6 fields, got 5") +
               expectedRow({"100", "1", "1000", "90", "1", "3"}, ';', {}, '.', "expected 6 fields, got 7")
        << failed(3, 4);
    QTest::newRow("division by zero in a row")
        << kInputHeader + "\n100;1;1000;90;-1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({"100", "1", "1000", "90", "-1", "3"}, ';', {}, '.', "Floating point division by zero.")
        << failed(1, 1);
    QTest::newRow("texts a spreadsheet takes for formulas")
        << kInputHeader + "\n=1+2;+1;@A1;-1,5;-;--1\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({"'=1+2", "+1", "'@A1", "-1,5", "'-", "'--1"}, ';', {}, '.',
                                          "'=1+2' is not a valid integer value.")
        << failed(1, 1);
    QTest::newRow("control characters in a field")
        << kInputHeader + "\n\"1\r0\";1;1000;\x1b[2J;\t1;\r3\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({"1\\x0D0", "1", "1000", "\\x1B[2J", "'\\x091", "'\\x0D3"}, ';', {}, '.',
                                          "diameter_mm must not hold control characters")
        << failed(1, 1);
    QTest::newRow("a right-to-left override in a field")
        << kInputHeader + "\n100;1;1000;90;1;3\u202E\n"
        << QStringList{} << false << 1
        << batchHeader(';') + expectedRow({"100", "1", "1000", "90", "1", "3\\u202E"}, ';', {}, '.',
                                          "'3\\u202E' is not a valid floating point value.")
        << failed(1, 1);
    QTest::newRow("a field that is not UTF-8")
        << kInputHeader + "\n100;1\xff;1000;90;1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({"100", "1\\xFF", "1000", "90", "1", "3"}, ';', {}, '.', "wall_mm is not valid UTF-8")
        << failed(1, 1);
    QTest::newRow("a quote left open spoils its own line only")
        << kInputHeader + "\n100;1;1000;90;1;\"3\n100;1;1000;90;1;3\n100;\"1;1000;90;1;3\n100;\"1" << QStringList{}
        << false << 1
        << batchHeader(';') +
               expectedRow({"100", "1", "1000", "90", "1", "3"}, ';', {}, '.',
                           "the quote that opens allowance_mm is not closed on its line") +
               exampleRow +
               expectedRow({"100", "\"1;1000;90;1;3\"", "", "", "", ""}, ';', {}, '.',
                           "the quote that opens wall_mm is not closed on its line") +
               expectedRow({"100", "1", "", "", "", ""}, ';', {}, '.',
                           "the quote that opens wall_mm is not closed on its line")
        << failed(3, 4);
    QTest::newRow("text after a closing quote")
        << kInputHeader + "\n\"2\"407;1;1000;90;1;3\n100;1;1000;90;1;\"3\" \n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({"\"2\"\"407\"", "1", "1000", "90", "1", "3"}, ';', {}, '.',
                           "diameter_mm has text after its closing quote") +
               expectedRow({"100", "1", "1000", "90", "1", "\"3\"\" \""}, ';', {}, '.',
                           "allowance_mm has text after its closing quote")
        << failed(2, 2);
    // Separators count towards the bound like every other byte.
    QTest::newRow("a line of separators beyond the bound")
        << kInputHeader + '\n' + QByteArray(64 * 1024 + 1, ';') + "\n100;1;1000;90;1;3\n"
        << QStringList{} << false << 1
        << batchHeader(';') +
               expectedRow({"", "", "", "", "", ""}, ';', {}, '.', "the row is longer than 65536 bytes") + exampleRow
        << failed(1, 2);
    const QByteArray headerError = "segmentor-calc: %1: the first line must be the header "
                                   "\"diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\" (or the same "
                                   "with \",\")\n";
    QTest::newRow("no header") << QByteArray("100;1;1000;90;1;3\n") << QStringList{} << true << 1 << QByteArray()
                               << QByteArray(headerError).replace("%1", "standard input");
    QTest::newRow("empty input") << QByteArray() << QStringList{} << true << 1 << QByteArray()
                                 << QByteArray(headerError).replace("%1", "standard input");
    QTest::newRow("the header alone") << kInputHeader + "\n"
                                      << QStringList{} << true << 0 << batchHeader(';') << QByteArray();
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
    const QString path = folder.filePath("трубы.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(input);
    file.close();
    const CalcRun run =
        runCalc(args + QStringList{"--batch", viaStdin ? "-" : path}, {}, {}, viaStdin ? input : QByteArray());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(err));
    QCOMPARE(QString::fromUtf8(run.out).split('\n'), QString::fromUtf8(out).split('\n'));
}

// An output many times the size of the pieces it is written in comes whole: every row once, in order.
void TestCli::batchLongOutput() {
    const QList<QStringList> kinds{kExampleTexts,
                                   {"219", "2", "300", "45", "3", "5"},
                                   {"100", "1", "1000", "90", "x", "3"},
                                   {"2000", "20", "3000", "165", "100", "10"}};
    constexpr int kRows = 2000;
    QByteArray input = kInputHeader + '\n';
    QByteArray expected = batchHeader(';');
    for (int row = 0; row < kRows; ++row) {
        QStringList texts = kinds[row % kinds.size()];
        texts[0] = QString::number(100 + row);
        input += texts.join(';').toUtf8() + '\n';
        segmentor::ElbowTexts boxes;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = texts[qsizetype(i)].toStdString();
        expected += row % kinds.size() == 2 ? expectedRow(texts, ';', {}, '.', "'x' is not a valid integer value.")
                                            : expectedRow(texts, ';', boxes, localeDecimalSeparator());
    }
    QVERIFY(expected.size() > 8 * 64 * 1024);
    const CalcRun run = runCalc({"--batch", "-"}, {}, {}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), QString("segmentor-calc: %1 of %2 rows failed\n").arg(kRows / 4).arg(kRows));
    const QList<QByteArray> lines = run.out.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    QCOMPARE(lines.size(), kRows + 2); // the header and the empty rest after the last line break
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expectedLines[i]);
}

void TestCli::batchNumbersRoundTrip_data() {
    QTest::addColumn<QStringList>("args"); // before "--batch -"
    QTest::addColumn<char>("separator");   // the decimal separator of the texts and the numbers
    QTest::newRow("full stop") << QStringList{"--separator=."} << '.';
    QTest::newRow("decimal comma") << QStringList{"--separator", ","} << ',';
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
        input += argumentsOf(texts).join(';').toUtf8().replace('.', separator) + '\n';
    const CalcRun run = runCalc(args + QStringList{"--batch", "-"}, {}, {}, input);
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
    const CalcRun run = runCalc(QStringList{"--commands"} + kExampleTexts, locale);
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
    const QString path = folder.filePath("колено.scr");
    const CalcRun commands = runCalc(QStringList{"--commands"} + kExampleTexts);
    const CalcRun run = runCalc(QStringList{"--script", path} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(commands.out).replace("\r", "\r\n"));
}

void TestCli::drawingFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("layoutOption");
    QTest::addColumn<int>("layout");
    for (const QString format : {"dxf", "svg"}) {
        const auto row = [&format](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(format), name);
        };
        row("template by default") << format << QStringList{} << int(segmentor::output::Layout::Template);
        row("template") << format << QStringList{"--layout=template"} << int(segmentor::output::Layout::Template);
        row("sheet") << format << QStringList{"--layout", "sheet"} << int(segmentor::output::Layout::Sheet);
        row("both") << format << QStringList{"--layout=both"} << int(segmentor::output::Layout::Both);
    }
}

// The file holds the drawings of the layout asked for, from the inputs as given, dated today, written by the format's
// row of the table; nothing goes to stdout.
void TestCli::drawingFile() {
    QFETCH(QString, format);
    QFETCH(QStringList, layoutOption);
    QFETCH(int, layout);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("колено." + format);
    const QStringList texts{"100", "1,5", "1000", "90", "1", "3"};
    const CalcRun run = runCalc(QStringList{"--separator=,", "--" + format, path} + layoutOption + texts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray());
    segmentor::ElbowTexts boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = texts[qsizetype(i)].toStdString();
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    segmentor::ParseElbowInput(boxes, ',', input);
    segmentor::ComputeHalfSegmentGeometry(input, result);
    segmentor::ComputeSheetMaterial(input, result);
    const segmentor::output::DrawingInfo info{boxes, segmentor::output::todayText(), segmentor::kProgramTitle, ','};
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string expected = segmentor::output::writerNamed(format.toStdString())
                                     ->bytesOf(layoutFigure(segmentor::output::Layout(layout), result, input, info));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(expected));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
