// SPDX-License-Identifier: GPL-3.0-or-later
// Scheme labels, report lines, the calculation command and the error box text.

#include "calc/command.h"
#include "calc/elbow.h"
#include "calc/error.h"
#include "calc/format.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/outline.h"
#include "calc/parse.h"
#include "calc/report.h"
#include "expected_report.h"
#include "support.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

#include <cfenv>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::test;

namespace {

// Keeps what the calculation command shows, and in which order.
class RecordingDisplay : public CalculationDisplay {
public:
    // Grows with each call and is not cleared, so a display used for two commands would list four
    // entries; the tests that compare it start with a new display.
    QStringList calls;
    // Pairs of label name and UTF-8 text, in the order in which the command passed them.
    std::vector<std::pair<QByteArray, QByteArray>> schemeLabels;
    std::pair<QByteArray, QByteArray> massLabel;
    QByteArrayList report;

    // Copies names and texts out of the span, which is only a view of the caller's labels. Later
    // labels replace earlier ones, so the pairs describe the last call alone.
    void showSchemeLabels(std::span<const LabelText> labels) override {
        calls << u"scheme labels"_s;
        schemeLabels.clear();
        for (const auto& l : labels)
            schemeLabels.emplace_back(bytes(l.name), QByteArray::fromStdString(l.text));
    }
    // Stores the mass label and the report together because the command hands them over in one
    // step. A command that fails before this step leaves both empty, and the failure tests tell
    // from `calls` how far it came.
    void showMassAndReport(const LabelText& mass, const ReportLines& lines) override {
        calls << u"mass and report"_s;
        massLabel = {bytes(mass.name), QByteArray::fromStdString(mass.text)};
        report.clear();
        for (const auto& l : lines)
            report << QByteArray::fromStdString(l);
    }
};

// Turns a row of a data table into the array the command takes. A list that is too short fills up
// with empty texts, and entries past the size of the array are dropped.
ElbowTexts textsOf(const QByteArrayList& list) {
    ElbowTexts t;
    // `value()` returns an empty byte array for an index past the end, where `operator[]` would
    // assert.
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = list.value(qsizetype(i)).toStdString();
    return t;
}

// Byte array lists let QCOMPARE compare a whole report at once and name the first differing index.
QByteArrayList linesOf(const ReportLines& lines) {
    QByteArrayList out;
    for (const auto& l : lines)
        out << QByteArray::fromStdString(l);
    return out;
}

// Goes through sameBits instead of ==, since == takes 0 and -0 as equal and a NaN as different
// from itself. Stops at the first ordinate that differs.
bool sameOrdinates(const ElbowResult& a, const ElbowResult& b) {
    for (std::size_t i = 0; i < a.MarkingOrdinates.size(); ++i)
        if (!sameBits(a.MarkingOrdinates[i], b.MarkingOrdinates[i]))
            return false;
    return true;
}

// The reverse of textsOf, used to derive the default row from the calculator's own defaults rather
// than typing them again.
QByteArrayList listOf(const ElbowTexts& texts) {
    QByteArrayList out;
    for (const auto& t : texts)
        out << QByteArray::fromStdString(t);
    return out;
}

// The starting row of many tests: diameter 100, thickness 1, radius 1000, angle 90, one full
// segment and allowance 3. commandFailures_data copies it and replaces one field.
const QByteArrayList kDefaultTexts = listOf(kDefaultElbowTexts);
// Compared as UTF-8 bytes, so the source must be compiled with UTF-8 literals.
const char* const kFirstWindowTitle = "Сегментор - [Участок 1]";

// The label names in the order in which the labels are set.
QByteArrayList labelOrder() {
    // Gives 13 names counting down, 12 counting up and 9 in a fixed order, 34 in all. Label51, the
    // mass label, has to stay last: several tests drop the last entry to get what the first
    // display step shows.
    QByteArrayList names;
    // Follows the ordinates from the first, Label24, to the thirteenth, Label12.
    for (int i = 24; i >= 12; --i)
        names << "Label" + QByteArray::number(i);
    // These twelve repeat the ordinates of Label23 down to Label12; Label24 has no copy here.
    for (int i = 25; i <= 36; ++i)
        names << "Label" + QByteArray::number(i);
    // The order is not numeric: Label42 and Label44 come before Label41.
    for (const char* n :
         {"Label37", "Label38", "Label39", "Label40", "Label42", "Label44", "Label41", "Label50", "Label51"})
        names << n;
    return names;
}

// Looks a label up by name. A missing label gives a placeholder with its own name in it, so the
// comparison fails with a readable message, and two different missing labels do not compare equal.
QByteArray labelText(const SchemeLabels& labels, const char* name) {
    for (const auto& l : labels)
        if (bytes(l.name) == name)
            return QByteArray::fromStdString(l.text);
    return "<missing " + QByteArray(name) + ">";
}

// The report of the default texts under the first window's title.
QByteArrayList defaultReport(char separator) {
    // The expected lines come as QString and are turned into UTF-8, the form in which
    // RecordingDisplay keeps the shown ones.
    QByteArrayList lines;
    for (const QString& l : defaultReportLines(QString::fromUtf8(kFirstWindowTitle), separator))
        lines << l.toUtf8();
    return lines;
}

// Runs the whole command and gives back what it showed.
RecordingDisplay run(const QByteArrayList& texts, char separator, ElbowInput& in, ElbowResult& res,
                     const char* title = kFirstWindowTitle) {
    // The display is local, so what it recorded is lost when runCalculation throws; `in` and `res`
    // belong to the caller and keep whatever was stored. Tests that look at the display after a
    // fault therefore call runCalculation with a display of their own.
    RecordingDisplay display;
    runCalculation(textsOf(texts), separator, title, in, res, display);
    return display;
}

// Keeps the typed texts beside the records because BuildReportLines needs both: the input lines
// repeat the texts, the other lines come from the numbers.
struct Calculation {
    ElbowTexts texts;
    ElbowInput in;
    ElbowResult res;
};

// Meant for texts that calculate without a fault, as an error would pass straight through to the
// caller. The display is thrown away and only the records are kept.
Calculation calculated(const QByteArrayList& texts) {
    Calculation c{textsOf(texts), {}, {}};
    run(texts, ',', c.in, c.res);
    return c;
}

// Each formatter and the command on their own, on calculations whose formatting divides inexactly and whose numbers
// take every path of the formatter.
const std::vector<EntryPointCall>& formattingCalls() {
    // Built once, on first use, and shared by the _data slots and the test slots, so both see the
    // same rows in the same order. The closures hold copies of their inputs and stay valid for the
    // rest of the run.
    static const std::vector<EntryPointCall> calls = [] {
        // Makes an entry that runs the whole command. The texts are converted while the table is
        // built, so that conversion is not part of the call under test.
        const auto command = [](const QByteArrayList& texts) {
            return [t = textsOf(texts)] {
                // New records and a new display for each call keep one invocation from seeing what
                // another left.
                ElbowInput in;
                ElbowResult res;
                RecordingDisplay display;
                runCalculation(t, ',', kFirstWindowTitle, in, res, display);
            };
        };
        // The half-segment angle is the bend angle over 2 * (n + 1), here 75 / 14 = 5.357...,
        // which has no finite binary form, so the formatters get inexact numbers.
        const QByteArrayList odd{"325", "1,5", "600", "75", "6", "0,1"};
        // Here the angle is 180 / 2 = 90 degrees, where the tangent is huge and the ordinates go
        // to exponent form.
        const QByteArrayList huge{"100", "1", "1000", "180", "0", "3"};
        // Calculated once and copied into the entries below, so those entries test formatting
        // alone and not the parsing or the geometry.
        const Calculation c = calculated(odd);
        return std::vector<EntryPointCall>{
            {"FormatFixed, a tenth", [] { FormatFixed(0.1L, 3, ','); }, "<no error>"},
            {"FormatFixed, below the fast range", [] { FormatFixed(1e-30L, 3, ','); }, "<no error>"},
            {"FormatFixed, exponent form", [] { FormatFixed(-123456789.5L, 2, '.'); }, "<no error>"},
            {"FormatFixed, extended subnormal",
             [] { FormatFixed(std::numeric_limits<long double>::denorm_min(), 1, ','); }, "<no error>"},
            {"FormatSchemeLabels", [c] { FormatSchemeLabels(c.in, c.res, ','); }, "<no error>"},
            {"FormatSchemeLabels, exponent form", [h = calculated(huge)] { FormatSchemeLabels(h.in, h.res, ','); },
             "<no error>"},
            {"formatMassLabel", [c] { formatMassLabel(c.res, ','); }, "<no error>"},
            {"BuildReportLines", [c] { BuildReportLines(c.texts, kFirstWindowTitle, c.in, c.res, ','); }, "<no error>"},
            {"BuildReportLines with the labels",
             [c, labels = FormatSchemeLabels(c.in, c.res, ',')] {
                 // This overload takes labels that are already formatted; they are made while the
                 // table is built, outside the call under test.
                 BuildReportLines(c.texts, kFirstWindowTitle, labels, c.in, c.res, ',');
             },
             "<no error>"},
            {"runCalculation", command(odd), "<no error>"},
            {"runCalculation, huge ordinates", command(huge), "<no error>"},
            {"runCalculation, reals below the extended range",
             command({"100", "1e-5000", "1000", "-1e-5000", "1", "1e-5000"}), "<no error>"},
            {"runCalculation, bad text", command({"100", "0,1", "1000", "9,0e", "1", "3,5,"}),
             "'3,5,' is not a valid floating point value"},
            {"runCalculation, real beyond the double range", command({"100", "1", "1000", "-1e400", "1", "3"}),
             kOverflow},
            {"runCalculation, division by zero", command({"100", "0,1", "1000", "90", "-1", "3"}), kDivisionByZero},
            {"runCalculation, zero diameter", command({"0", "1", "1000", "90", "1", "3"}), kInvalidOperation},
            {"runCalculation, sheet mass overflow", command({"100", "1e308", "1000", "90", "1", "3"}), kOverflow},
        };
    }();
    return calls;
}

// Everything one calculation command leaves behind: the records, what it showed, its error and the outline of the
// result; and the control words before and after it.
struct CommandOutcome {
    // After a fault this holds the fields stored before it, which are compared as well.
    ElbowInput in;
    ElbowResult res;
    RecordingDisplay display;
    // Holds "<no error>" when the command went through, so one comparison covers both the kind of
    // outcome and the message.
    QByteArray error;
    // Stays empty when the command faults, because the outline is computed after it.
    QByteArray outline; // the bits of the 28 outline points
    // The words are read back from the processor rather than copied from the arguments, which lets
    // the test prove that the setting took effect.
    std::uint16_t wordBefore = 0;
    std::uint16_t wordAfter = 0;
    unsigned mxcsrBefore = 0;
    unsigned mxcsrAfter = 0;
};

// Runs the command and the outline under the x87 control word `word` and the MXCSR `mxcsr`, or under those the
// thread has when `word` is negative, and sets the thread's words back afterwards. Uses no QtTest macro, so it may
// run on any thread.
CommandOutcome commandUnder(const QByteArrayList& texts, int word, unsigned mxcsr) {
    // The order matters here: save the thread's words, set the requested ones, read them, run,
    // read again, restore. Reading after the restore would hide a change made by the command.
    CommandOutcome out;
    const std::uint16_t ownWord = detail::x87ControlWord();
    const unsigned ownMxcsr = _mm_getcsr();
    // -1 stands for leaving the thread as it is; `mxcsr` is then ignored.
    if (word >= 0) {
        detail::setX87ControlWord(std::uint16_t(word));
        _mm_setcsr(mxcsr);
    }
    out.wordBefore = detail::x87ControlWord();
    out.mxcsrBefore = _mm_getcsr();
    // A CalcError becomes text here instead of leaving the function, so the words are restored
    // after a fault too.
    out.error = bytes(calcErrorOf([&] {
        runCalculation(textsOf(texts), ',', kFirstWindowTitle, out.in, out.res, out.display);
        // Runs under the requested words like the command, so the outline must also give the same
        // bits whatever the caller has set.
        const DevelopmentOutlinePoints points = developmentOutline(out.res);
        // An x87 extended value fills 10 bytes of its long double; the rest is padding with no
        // defined content. Appending sizeof(v) bytes could make equal points compare as different.
        // The 28 points give 28 * 2 * 10 = 560 bytes.
        for (const OutlinePoint& p : points)
            for (const long double v : {p.x, p.y})
                out.outline.append(reinterpret_cast<const char*>(&v), 10);
    }));
    // Read before the restore below, and after a fault as well as after a success.
    out.wordAfter = detail::x87ControlWord();
    out.mxcsrAfter = _mm_getcsr();
    // QtTest and the following rows on this thread go on under the words they had before.
    _mm_setcsr(ownMxcsr);
    detail::setX87ControlWord(ownWord);
    return out;
}

// Inputs whose stored values, label texts or outline differ when the arithmetic is rounded to 53 bits or in another
// direction: inexact tangents, sums and products, long texts that go through the C library's conversion, a fault.
const QList<QByteArrayList>& precisionSensitiveTexts() {
    // The last row faults on purpose: n = -1 makes the divisor 2 * (n + 1) zero, so the error and
    // the partly filled records are compared too. The row with 180 degrees and n = 0 covers
    // exponent form.
    static const QList<QByteArrayList> texts = {
        kDefaultTexts,
        {"325", "1,5", "600", "75", "6", "0,1"},
        {"700", "1,5", "2000", "30", "8", "0,1"},
        {"219", "7,5", "457", "37,3", "4", "2,5"},
        {"101", "1,00000000000000000000000001", "1000", "12345678901234567890123e-21", "3", "0,1e-2"},
        {"100", "1", "1000", "180", "0", "3"},
        {"100", "0,1", "1000", "90", "-1", "3"},
    };
    return texts;
}

} // namespace

// QtTest runs the private slots in the order of their declaration, each once for every row of its
// _data slot. The class has no data members, so a test takes nothing over from an earlier one.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void fullReport_data();
    void fullReport();
    void defaultLabels_data();
    void defaultLabels();
    void reportLines_data();
    void reportLines();
    void defaultValuesWrittenOtherwise_data();
    void defaultValuesWrittenOtherwise();
    void labelsAndReportAgree_data();
    void labelsAndReportAgree();
    void onlyMassLabelFollowsTheMass();
    void exponentFormStillGivesTheWholeReport();
    void mainTitleIsLineTwo_data();
    void mainTitleIsLineTwo();

    void commandShowsInTwoSteps();
    void commandInsideADisplay();
    void commandFailures_data();
    void commandFailures();
    void commandFaultsLeaveNoFlagsAndNeverTrap_data();
    void commandFaultsLeaveNoFlagsAndNeverTrap();
    void callerFlagsKept_data();
    void callerFlagsKept();
    void callerControlWordKept_data();
    void callerControlWordKept();
    void sameResultsUnderAnyCallerControlWord_data();
    void sameResultsUnderAnyCallerControlWord();

    void errorBoxTexts_data();
    void errorBoxTexts();
};

// ---------------------------------------------------------------------------------------------------------------
// Whole reports, line by line

void TestReport::fullReport_data() {
    // QFETCH finds a column by name and type, so both must match the fetch in the test slot.
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArrayList>("expected");

    // The same numbers are run with both separators; only the formatting of the calculated lines
    // may differ.
    QTest::newRow("defaults, decimal comma") << kDefaultTexts << ',' << defaultReport(',');
    QTest::newRow("defaults, full stop") << kDefaultTexts << '.' << defaultReport('.');

    // The half-segment angle is 90 / (2 * 3) = 15 degrees with tangent 0.26795. The ordinates run
    // from (1500 - 500) * 0.26795 = 267,9 to (1500 + 500) * 0.26795 = 535,9, with 401,9 in the
    // middle. The sheet is 2 * 401,92 + 3 = 806,8 wide, shown as 807. Three sheets weigh 298,471
    // and not 3 * 99,490 = 298,470, since the total comes from the unrounded mass.
    QTest::newRow("large pipe, two segments") << QByteArrayList{"1000", "5", "1500", "90", "2", "3"} << ','
                                              << QByteArrayList{" - Расчет участка трубопровода -",
                                                                "Сегментор - [Участок 1]",
                                                                "--- Исходные данные ---",
                                                                "Диаметр трубы, мм = 1000",
                                                                "Толщина стенки, мм = 5",
                                                                "Радиус поворота, мм = 1500",
                                                                "Угол поворота, градусы = 90",
                                                                "Количество полных сегментов = 2",
                                                                "Припуск на толщину реза, мм = 3",
                                                                "--- Расчет ---",
                                                                "Длина развертки полусегмента = 3141,59 мм",
                                                                "Шаг разметки = 130,900 мм",
                                                                "Координаты разметки:",
                                                                "267,9",
                                                                "272,5",
                                                                "285,9",
                                                                "307,2",
                                                                "334,9",
                                                                "367,2",
                                                                "401,9",
                                                                "436,6",
                                                                "468,9",
                                                                "496,7",
                                                                "517,9",
                                                                "531,3",
                                                                "535,9",
                                                                "--- Расход мматериалов ---",
                                                                "Расход материала на 2 полусегмента:",
                                                                "Лист 5,0 x 3141,6 x 807 мм",
                                                                "( 99,490 кг )",
                                                                "Количество листов на участок: 3 шт.",
                                                                "( 298,471 кг )"};
}

// Compares the whole report with the row, then asks both overloads of BuildReportLines for the
// same lines from the records the command filled.
void TestReport::fullReport() {
    QFETCH(QByteArrayList, texts);
    QFETCH(char, separator);
    QFETCH(QByteArrayList, expected);
    // Checks the row itself before anything is calculated, so a line forgotten in the table is not
    // taken for a fault of the report.
    QCOMPARE(expected.size(), qsizetype(kReportLineCount));

    // The records start with sentinel values, so a field the command failed to store would show up
    // in the lines.
    ElbowInput in = sentinelInput();
    ElbowResult res = sentinelResult();
    RecordingDisplay display;
    // If run throws, the assignment does not happen and the display stays empty; the error is
    // therefore checked before the report.
    const auto error = calcErrorOf([&] { display = run(texts, separator, in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    // Must come before the loop, which indexes the report by the size of the expected list.
    QCOMPARE(display.report.size(), expected.size());
    // Compared one by one so that a failure names the line, counted from 1 as in the report, and
    // quotes both texts.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(display.report[i] == expected[i],
                 ("line " + QByteArray::number(i + 1) + ": \"" + display.report[i] + "\" != \"" + expected[i] + "\"")
                     .constData());

    // Both builders give the same lines as the command.
    const SchemeLabels labels = FormatSchemeLabels(in, res, separator);
    QCOMPARE(linesOf(BuildReportLines(textsOf(texts), kFirstWindowTitle, in, res, separator)), expected);
    QCOMPARE(linesOf(BuildReportLines(textsOf(texts), kFirstWindowTitle, labels, in, res, separator)), expected);
}

void TestReport::defaultLabels_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArrayList>("expected"); // texts in the order of labelOrder()

    // The angle is 90 / 4 = 22.5 degrees with tangent 0.41421, so the values run from 1050 *
    // 0.41421 = 434,9 down to 950 * 0.41421 = 393,5. The seventh, 414,2, belongs to the radius
    // 1000 itself.
    const QByteArrayList ordinates{"434,9", "434,2", "432,1", "428,9", "424,6", "419,6", "414,2",
                                   "408,9", "403,9", "399,6", "396,3", "394,2", "393,5"};
    QByteArrayList comma = ordinates; // Label24 ... Label12
    // Starts at 1 because Label24 has no copy; 13 + 12 + 9 texts then match the 34 names.
    for (qsizetype i = 1; i <= 12; ++i)
        comma << ordinates[i]; // Label25 ... Label36 repeat Label23 ... Label12
    // The last nine texts follow the fixed tail of labelOrder: Label37, 38, 39, 40, 42, 44, 41, 50
    // and 51.
    comma << "314,2"
          << "157,08"
          << "13,090"
          << "434,9"
          << "393,5"
          << "414,2"
          << "100,00"
          << "Лист 1,0 x 314,2 x 831 мм"
          << "( 2,050 кг )";
    // Derived from the comma texts so the two rows cannot drift apart. The loop takes each text by
    // value because replace() changes it in place.
    QByteArrayList stop;
    for (QByteArray t : comma)
        stop << (t.startsWith("Лист") ? QByteArray("Лист 1.0 x 314.2 x 831 мм") : t.replace(',', '.'));

    QTest::newRow("decimal comma") << ',' << comma;
    QTest::newRow("full stop") << '.' << stop;
}

// Checks the labels in three ways: from FormatSchemeLabels, from formatMassLabel for the last one,
// and as the command showed them.
void TestReport::defaultLabels() {
    QFETCH(char, separator);
    QFETCH(QByteArrayList, expected);

    ElbowInput in;
    ElbowResult res;
    const RecordingDisplay display = run(kDefaultTexts, separator, in, res);

    const QByteArrayList names = labelOrder();
    // Both size checks guard the loops below, which use one index for the names, the expected
    // texts and the labels.
    QCOMPARE(names.size(), qsizetype(kSchemeLabelCount));
    QCOMPARE(expected.size(), names.size());

    const SchemeLabels labels = FormatSchemeLabels(in, res, separator);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto& l = labels[std::size_t(i)];
        QCOMPARE(bytes(l.name), names[i]);
        QVERIFY2(QByteArray::fromStdString(l.text) == expected[i],
                 (names[i] + ": \"" + QByteArray::fromStdString(l.text) + "\" != \"" + expected[i] + "\"").constData());
    }
    QCOMPARE(QByteArray::fromStdString(formatMassLabel(res, separator)), expected.last());

    // The command shows the same texts: all but the mass label first, then the mass label.
    QCOMPARE(display.schemeLabels.size(), std::size_t(kSchemeLabelCount - 1));
    // Stops one short of the end: the mass label is not among the scheme labels shown first and is
    // checked separately below.
    for (std::size_t i = 0; i + 1 < kSchemeLabelCount; ++i) {
        QCOMPARE(display.schemeLabels[i].first, names[qsizetype(i)]);
        QCOMPARE(display.schemeLabels[i].second, expected[qsizetype(i)]);
    }
    QCOMPARE(display.massLabel.first, QByteArray("Label51"));
    QCOMPARE(display.massLabel.second, expected.last());
}

void TestReport::reportLines_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("separator");
    // Only the lines a row is about are listed. The number counts from 1, and the order of the
    // entries does not matter.
    QTest::addColumn<QByteArrayList>("expected"); // "line=text"

    // The input line repeats the typed text while the sheet line formats the parsed number. The
    // mass is 1.5 times the default 2,050424, that is 3,076, and two sheets give 6,151.
    QTest::newRow("typed thickness 1,50 is repeated, the sheet shows 1,5")
        << QByteArrayList{"100", "1,50", "1000", "90", "1", "3"} << ','
        << QByteArrayList{"5=Толщина стенки, мм = 1,50", "29=Лист 1,5 x 314,2 x 831 мм", "30=( 3,076 кг )",
                          "32=( 6,151 кг )"};
    // Leading spaces are accepted for whole numbers and trailing ones for reals. A trailing space
    // after a whole number is an error, see "radius trailing space" in commandFailures_data.
    QTest::newRow("typed spaces are repeated")
        << QByteArrayList{" 100", "1", " 1000", "90 ", "1", "3  "} << ','
        << QByteArrayList{"4=Диаметр трубы, мм =  100", "6=Радиус поворота, мм =  1000",
                          "7=Угол поворота, градусы = 90 ", "9=Припуск на толщину реза, мм = 3  ",
                          "11=Длина развертки полусегмента = 314,16 мм"};
    // $64 and 0x3E8 are the hexadecimal forms of 100 and 1000. The development length depends on
    // the diameter alone, so it stays 314,16, and the marking step is 1/24 of it.
    QTest::newRow("hexadecimal diameter is repeated as typed")
        << QByteArrayList{"$64", "1", "0x3E8", "1e1", "1", "3"} << ','
        << QByteArrayList{"4=Диаметр трубы, мм = $64", "6=Радиус поворота, мм = 0x3E8",
                          "7=Угол поворота, градусы = 1e1", "11=Длина развертки полусегмента = 314,16 мм",
                          "12=Шаг разметки = 13,090 мм"};
    QTest::newRow("full stop, thickness 2.5")
        << QByteArrayList{"100", "2.5", "1000", "90", "1", "3"} << '.'
        << QByteArrayList{"5=Толщина стенки, мм = 2.5", "29=Лист 2.5 x 314.2 x 831 мм", "30=( 5.126 кг )",
                          "32=( 10.252 кг )"};
    // The inner side lies at 30 - 50 = -20, which gives -20 * 0.41421 = -8,3; the sign changes
    // along the marking. The sheet is 2 * 12,43 + 3 = 27,9 wide, shown as 28.
    QTest::newRow("radius below half the diameter")
        << QByteArrayList{"100", "1", "30", "90", "1", "3"} << ','
        << QByteArrayList{"14=-8,3",         "15=-7,6",        "16=-5,5", "17=-2,2",
                          "18=2,1",          "20=12,4",        "26=33,1", "29=Лист 1,0 x 314,2 x 28 мм",
                          "30=( 0,069 кг )", "32=( 0,137 кг )"};
    // The angle is 9 / 4 = 2.25 degrees with tangent 0.03929, so the first ordinate is (50 - 50,5)
    // * 0.03929 = -0,02. With one decimal it must read 0,0 and not -0,0.
    QTest::newRow("negative ordinates that round to zero lose the sign")
        << QByteArrayList{"101", "1", "50", "9", "1", "3"} << ','
        << QByteArrayList{"11=Длина развертки полусегмента = 317,30 мм",
                          "12=Шаг разметки = 13,221 мм",
                          "14=0,0",
                          "15=0,0",
                          "16=0,2",
                          "26=3,9",
                          "29=Лист 1,0 x 317,3 x 7 мм"};
    // With a zero tangent the ordinates vanish and the sheet width is just the allowance, 3.
    QTest::newRow("zero angle") << QByteArrayList{"100", "1", "1000", "0", "1", "3"} << ','
                                << QByteArrayList{"14=0,0",          "20=0,0",
                                                  "26=0,0",          "29=Лист 1,0 x 314,2 x 3 мм",
                                                  "30=( 0,007 кг )", "32=( 0,015 кг )"};
    // A lone separator is read as zero. The thickness enters only the mass, so the two sheet
    // dimensions keep their default values.
    QTest::newRow("separator alone as thickness gives no mass")
        << QByteArrayList{"100", ",", "1000", "90", "1", "3"} << ','
        << QByteArrayList{"5=Толщина стенки, мм = ,", "29=Лист 0,0 x 314,2 x 831 мм", "30=( 0,000 кг )",
                          "32=( 0,000 кг )"};
    // The angle is 90 / (2 * -1) = -45 degrees with tangent -1, so the ordinates and the width 2 *
    // -1000 + 3 = -1997 turn negative. The mass of one sheet is negative too, and times -1 sheets
    // it becomes positive again.
    QTest::newRow("n = -2 counts -1 sheets") << QByteArrayList{"100", "1", "1000", "90", "-2", "3"} << ','
                                             << QByteArrayList{"8=Количество полных сегментов = -2",
                                                               "14=-950,0",
                                                               "20=-1000,0",
                                                               "26=-1050,0",
                                                               "29=Лист 1,0 x 314,2 x -1997 мм",
                                                               "30=( -4,925 кг )",
                                                               "31=Количество листов на участок: -1 шт.",
                                                               "32=( 4,925 кг )"};
    // 1e-5000 is below the smallest extended subnormal, about 3.6e-4951. It converts to zero
    // without an error, although the input line still repeats it.
    QTest::newRow("thickness below the extended range gives no mass")
        << QByteArrayList{"100", "1e-5000", "1000", "90", "1", "3"} << ','
        << QByteArrayList{"5=Толщина стенки, мм = 1e-5000", "29=Лист 0,0 x 314,2 x 831 мм", "30=( 0,000 кг )",
                          "32=( 0,000 кг )"};
    // The width is now 2 * 414,21 = 828,4, shown as 828 instead of 831.
    QTest::newRow("allowance below the extended range is no allowance")
        << QByteArrayList{"100", "1", "1000", "90", "1", "1e-5000"} << '.'
        << QByteArrayList{"9=Припуск на толщину реза, мм = 1e-5000", "29=Лист 1.0 x 314.2 x 828 мм", "30=( 2.043 кг )",
                          "32=( 4.086 кг )"};
    // The sign of the vanished angle must not reach the report, so the ordinates read 0,0.
    QTest::newRow("negative angle below the extended range is no angle")
        << QByteArrayList{"100", "1", "1000", "-1e-5000", "1", "3"} << ','
        << QByteArrayList{"7=Угол поворота, градусы = -1e-5000", "14=0,0",         "20=0,0", "26=0,0",
                          "29=Лист 1,0 x 314,2 x 3 мм",          "30=( 0,007 кг )"};
    // The divisor is 2, so the angle is 45 degrees with tangent 1 and the ordinates equal the
    // distances 950 to 1050. The total repeats the mass of the single sheet.
    QTest::newRow("no full segments, one sheet") << QByteArrayList{"100", "1", "1000", "90", "0", "3"} << ','
                                                 << QByteArrayList{"26=1050,0",
                                                                   "14=950,0",
                                                                   "29=Лист 1,0 x 314,2 x 2003 мм",
                                                                   "30=( 4,940 кг )",
                                                                   "31=Количество листов на участок: 1 шт.",
                                                                   "32=( 4,940 кг )"};
}

// Also checks that both display steps ran and that the builder without ready labels gives the
// report the command showed.
void TestReport::reportLines() {
    QFETCH(QByteArrayList, texts);
    QFETCH(char, separator);
    QFETCH(QByteArrayList, expected);

    ElbowInput in;
    ElbowResult res;
    RecordingDisplay display;
    const auto error = calcErrorOf([&] { display = run(texts, separator, in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QCOMPARE(display.calls, (QStringList{u"scheme labels"_s, u"mass and report"_s}));
    // Makes sure that the line numbers of the row are valid indexes for the loop below.
    QCOMPARE(display.report.size(), qsizetype(kReportLineCount));

    for (const QByteArray& e : expected) {
        const qsizetype eq = e.indexOf('=');
        const int line = e.left(eq).toInt();
        const QByteArray text = e.mid(eq + 1);
        QVERIFY2(display.report[line - 1] == text,
                 ("line " + QByteArray::number(line) + ": \"" + display.report[line - 1] + "\" != \"" + text + "\"")
                     .constData());
    }
    QCOMPARE(linesOf(BuildReportLines(textsOf(texts), kFirstWindowTitle, in, res, separator)), display.report);
}

void TestReport::defaultValuesWrittenOtherwise_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("separator");

    // Varies only the three real fields; the whole numbers stay at their defaults.
    const auto texts = [](const char* thickness, const char* angle, const char* allowance) {
        return QByteArrayList{"100", thickness, "1000", angle, "1", allowance};
    };
    // More significant digits than a 64-bit integer holds, each text nearest to the default value.
    QTest::newRow("thickness, 20 nines after the separator") << texts("0,99999999999999999999", "90", "3") << ',';
    QTest::newRow("thickness, 20 nines, full stop") << texts("0.99999999999999999999", "90", "3") << '.';
    QTest::newRow("thickness, 26 digits") << texts("1,0000000000000000000000001", "90", "3") << ',';
    // The distance to 90 is 1e-18, and extended values near 90 are 2^-57 = 6.9e-18 apart, so this
    // also rounds to the default.
    QTest::newRow("angle, 20 digits") << texts("1", "89,999999999999999999", "3") << ',';
    QTest::newRow("angle, 20 digits and an exponent") << texts("1", "90000000000000000000e-18", "3") << '.';
    QTest::newRow("allowance, 21 digits") << texts("1", "90", "2,99999999999999999999") << ',';
    QTest::newRow("all three") << texts("0.99999999999999999999", "89.999999999999999999", "2.99999999999999999999")
                               << '.';
}

// Texts that convert to the default values give the labels and the report of the default texts; only the input
// lines differ, since they repeat the texts.
void TestReport::defaultValuesWrittenOtherwise() {
    QFETCH(QByteArrayList, texts);
    QFETCH(char, separator);

    ElbowInput in;
    ElbowResult res;
    RecordingDisplay display;
    const auto error = calcErrorOf([&] { display = run(texts, separator, in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));

    ElbowInput defaultIn;
    ElbowResult defaultRes;
    // The reference is calculated with the same separator, so the labels can be compared as whole
    // lists.
    const RecordingDisplay defaults = run(kDefaultTexts, separator, defaultIn, defaultRes);
    QCOMPARE(display.schemeLabels, defaults.schemeLabels);
    QCOMPARE(display.massLabel, defaults.massLabel);

    QByteArrayList expected = defaultReport(separator);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QByteArray& line = expected[3 + i];
        // Keeps the caption up to and including the three characters of " = " and puts the typed
        // text of this row after it.
        line = line.left(line.indexOf(" = ") + 3) + texts[i];
    }
    QCOMPARE(display.report, expected);
}

void TestReport::labelsAndReportAgree_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("separator");

    QTest::newRow("defaults") << kDefaultTexts << ',';
    QTest::newRow("defaults, full stop") << kDefaultTexts << '.';
    QTest::newRow("odd values") << QByteArrayList{"325", "7,5", "1200", "37,3", "3", "2,5"} << ',';
    QTest::newRow("negative ordinates") << QByteArrayList{"100", "1", "30", "90", "1", "3"} << ',';
    QTest::newRow("exponent form") << QByteArrayList{"100", "1", "1000", "180", "0", "3"} << ',';
    QTest::newRow("negative diameter") << QByteArrayList{"-100", "1", "1000", "90", "1", "3"} << '.';
}

// Every report line and label copy that repeats a label has exactly that label's text.
void TestReport::labelsAndReportAgree() {
    QFETCH(QByteArrayList, texts);
    QFETCH(char, separator);

    ElbowInput in;
    ElbowResult res;
    RecordingDisplay display;
    const auto error = calcErrorOf([&] { display = run(texts, separator, in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    const SchemeLabels labels = FormatSchemeLabels(in, res, separator);
    const QByteArrayList& lines = display.report;
    QCOMPARE(lines.size(), qsizetype(kReportLineCount));

    for (int i = 0; i <= 12; ++i) {
        const QByteArray name = "Label" + QByteArray::number(24 - i);
        QCOMPARE(lines[26 - i - 1], labelText(labels, name.constData())); // line 26 is Label24, line 14 Label12
        // Ties the label to the stored number as well, otherwise a label and its line could agree
        // on a wrong ordinate.
        QCOMPARE(labelText(labels, name.constData()),
                 QByteArray::fromStdString(FormatFixed(res.MarkingOrdinates[std::size_t(i)], 1, separator)));
        // For i = 0 the copy would be Label24 itself. The others mirror around it, so Label25
        // repeats Label23 and Label36 repeats Label12.
        if (i > 0) {
            const QByteArray copy = "Label" + QByteArray::number(24 + i);
            QCOMPARE(labelText(labels, copy.constData()), labelText(labels, name.constData()));
        }
    }
    // These three repeat the first, the middle and the last ordinate.
    QCOMPARE(labelText(labels, "Label40"), labelText(labels, "Label24"));
    QCOMPARE(labelText(labels, "Label44"), labelText(labels, "Label18"));
    QCOMPARE(labelText(labels, "Label42"), labelText(labels, "Label12"));
    QCOMPARE(lines[11], "Шаг разметки = " + labelText(labels, "Label39") + " мм");
    QCOMPARE(lines[28], labelText(labels, "Label50"));
    QCOMPARE(lines[29], labelText(labels, "Label51"));
    QCOMPARE(display.massLabel.second, labelText(labels, "Label51"));
    for (qsizetype i = 3; i < 9; ++i)
        QVERIFY2(lines[i].endsWith(" = " + texts[i - 3]), lines[i].constData());
}

// Runs the steps of the calculation by hand to format the labels both before and after the mass is
// known. This is what allows the command to show the other labels before ComputeSheetMaterial,
// which may still fault.
void TestReport::onlyMassLabelFollowsTheMass() {
    ElbowInput in;
    ParseElbowInput(textsOf(kDefaultTexts), ',', in);
    // Gives the mass a sentinel value that the first formatting can read before the material step
    // stores the real one.
    ElbowResult res = sentinelResult();
    ComputeHalfSegmentGeometry(in, res);
    const SchemeLabels before = FormatSchemeLabels(in, res, ',');
    ComputeSheetMaterial(in, res);
    const SchemeLabels after = FormatSchemeLabels(in, res, ',');

    for (std::size_t i = 0; i + 1 < kSchemeLabelCount; ++i)
        QCOMPARE(QByteArray::fromStdString(before[i].text), QByteArray::fromStdString(after[i].text));
    QCOMPARE(bytes(after.back().name), QByteArray("Label51"));
    // Without this difference the loop above would prove nothing about which labels depend on the
    // mass.
    QVERIFY(before.back().text != after.back().text);
    QCOMPARE(QByteArray::fromStdString(after.back().text), QByteArray("( 2,050 кг )"));
    QCOMPARE(QByteArray::fromStdString(formatMassLabel(res, ',')), QByteArray("( 2,050 кг )"));
}

// A half-segment angle of 90 degrees gives huge ordinates; they are written in exponent form and the report is
// still complete.
void TestReport::exponentFormStillGivesTheWholeReport() {
    ElbowInput in;
    ElbowResult res;
    RecordingDisplay display;
    const auto error = calcErrorOf([&] { display = run({"100", "1", "1000", "180", "0", "3"}, ',', in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QCOMPARE(display.calls, (QStringList{u"scheme labels"_s, u"mass and report"_s}));
    QCOMPARE(display.report.size(), qsizetype(kReportLineCount));

    // One digit from 1 to 9, then up to seven decimals of which the last is not zero, then E and
    // an exponent without a sign. A pattern is used because the exact digits follow from how the
    // tangent comes out next to its pole.
    const QRegularExpression oneDecimal(u"^-?[1-9](,[0-9]{0,6}[1-9])?E[0-9]+$"_s);
    for (qsizetype i = 13; i <= 25; ++i)
        QVERIFY2(oneDecimal.match(QString::fromUtf8(display.report[i])).hasMatch(), display.report[i].constData());
    // The development length does not depend on the angle and stays in plain form.
    QCOMPARE(display.report[10], QByteArray("Длина развертки полусегмента = 314,16 мм"));
    // Only the width, the third dimension, is huge; thickness and length keep their usual form.
    const QRegularExpression sheet(u"^Лист 1,0 x 314,2 x -?[1-9](,[0-9]{0,6}[1-9])?E[0-9]+ мм$"_s);
    QVERIFY2(sheet.match(QString::fromUtf8(display.report[28])).hasMatch(), display.report[28].constData());
    // In the two mass lines the exponent has at least three digits, a stricter demand than for the
    // ordinates and the sheet width.
    const QRegularExpression mass(u"^\\( -?[1-9](,[0-9]{0,6}[1-9])?E[0-9]{3,} кг \\)$"_s);
    QVERIFY2(mass.match(QString::fromUtf8(display.report[29])).hasMatch(), display.report[29].constData());
    QVERIFY2(mass.match(QString::fromUtf8(display.report[31])).hasMatch(), display.report[31].constData());
    QCOMPARE(display.report[30], QByteArray("Количество листов на участок: 1 шт."));
}

void TestReport::mainTitleIsLineTwo_data() {
    // The title is passed through as it is, including brackets, backslashes and a trailing space.
    QTest::addColumn<QByteArray>("title");

    QTest::newRow("first window maximized") << QByteArray("Сегментор - [Участок 1]");
    QTest::newRow("no window maximized") << QByteArray("Сегментор");
    QTest::newRow("window opened from a file") << QByteArray("Сегментор - [C:\\Отчеты\\колено 90.txt]");
    QTest::newRow("trailing space is kept") << QByteArray("Сегментор ");
}

void TestReport::mainTitleIsLineTwo() {
    QFETCH(QByteArray, title);

    ElbowInput in;
    ElbowResult res;
    const RecordingDisplay display = run(kDefaultTexts, ',', in, res, title.constData());
    // `value()` gives an empty text if the report is too short, so the comparison fails instead of
    // asserting.
    QCOMPARE(display.report.value(1), title);
    QCOMPARE(display.report.value(0), QByteArray(" - Расчет участка трубопровода -"));
    QCOMPARE(display.report.value(2), QByteArray("--- Исходные данные ---"));
}

// ---------------------------------------------------------------------------------------------------------------
// The calculation command

void TestReport::commandShowsInTwoSteps() {
    ElbowInput in = sentinelInput();
    ElbowResult res = sentinelResult();
    const RecordingDisplay display = run(kDefaultTexts, ',', in, res);

    QCOMPARE(display.calls, (QStringList{u"scheme labels"_s, u"mass and report"_s}));
    QByteArrayList shown;
    for (const auto& [name, text] : display.schemeLabels)
        shown << name;
    QByteArrayList expected = labelOrder();
    // labelOrder ends with Label51, which belongs to the second step.
    expected.removeLast(); // the mass label comes with the report
    QCOMPARE(shown, expected);
    QCOMPARE(display.massLabel, (std::pair<QByteArray, QByteArray>("Label51", "( 2,050 кг )")));

    QCOMPARE(in.DiameterMm, 100);
    // Compared with == because QCOMPARE takes two doubles as equal when they are merely close.
    QVERIFY(in.WallThicknessMm == 1 && in.BendAngleDeg == 90 && in.CutAllowanceMm == 3);
    QCOMPARE(in.BendRadiusMm, 1000);
    QCOMPARE(in.FullSegmentCount, 1);
    // 90 / (2 * (1 + 1)) = 22.5 can be stored exactly, so no tolerance is needed.
    QVERIFY(res.HalfSegmentAngleDeg == 22.5);
    // The mass is the result of inexact products, hence the small tolerance.
    QVERIFY(std::fabs(res.SheetMassKg - 2.050424195128912182) < 1e-14);
}

// A display that runs a calculation of its own while it shows the scheme labels, as a window may while it handles
// events.
class CalculatingDisplay : public RecordingDisplay {
public:
    // Has to be set before the display is used: an empty list becomes six empty texts, and the
    // inner calculation would then fail on the diameter.
    QByteArrayList innerTexts;
    RecordingDisplay inner;

    void showSchemeLabels(std::span<const LabelText> labels) override {
        // The outer labels are recorded before the inner calculation starts.
        RecordingDisplay::showSchemeLabels(labels);
        // The inner calculation has its own records, so only storage shared inside the calculation
        // code could mix up the two.
        ElbowInput in;
        ElbowResult res;
        // Reports to `inner`, a plain RecordingDisplay, so the nesting ends after one level.
        runCalculation(textsOf(innerTexts), ',', kFirstWindowTitle, in, res, inner);
    }
};

// The calculation inside the display does not disturb the texts of the one that called the display, and the one
// after both shows what it always shows.
void TestReport::commandInsideADisplay() {
    const QByteArrayList otherTexts{"1000", "5", "1500", "90", "2", "3"};
    ElbowInput in;
    ElbowResult res;
    // The reference for the inner calculation, made by the same texts without any nesting.
    const RecordingDisplay other = run(otherTexts, ',', in, res);

    CalculatingDisplay display;
    display.innerTexts = otherTexts;
    runCalculation(textsOf(kDefaultTexts), ',', kFirstWindowTitle, in, res, display);
    // The outer report is built after the inner calculation has finished and must still be that of
    // the default texts.
    QCOMPARE(display.report, defaultReport(','));
    QCOMPARE(display.massLabel, (std::pair<QByteArray, QByteArray>("Label51", "( 2,050 кг )")));
    QCOMPARE(display.inner.report, other.report);
    QCOMPARE(display.inner.schemeLabels, other.schemeLabels);

    // A third, plain run shows that the nesting left nothing behind.
    QCOMPARE(run(kDefaultTexts, ',', in, res).report, defaultReport(','));
}

void TestReport::commandFailures_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("message");
    // Equals the index of the failing field for the parse rows, and is 6, all fields, when a later
    // step fails.
    QTest::addColumn<int>("parsedFields"); // fields converted before the failing box
    QTest::addColumn<QString>("step");     // where it stopped: "parse", "geometry", "material"

    // Replaces one field of the defaults, so the failing step depends on this field alone.
    const auto texts = [](int field, const char* text) {
        QByteArrayList t = kDefaultTexts;
        t[field] = text;
        return t;
    };
    const QByteArray badInteger = "is not a valid integer value";
    const QByteArray badReal = "is not a valid floating point value";

    QTest::newRow("diameter abc") << texts(0, "abc") << ',' << "'abc' " + badInteger << 0 << "parse";
    QTest::newRow("diameter 2,5") << texts(0, "2,5") << ',' << "'2,5' " + badInteger << 0 << "parse";
    QTest::newRow("diameter empty") << texts(0, "") << ',' << "'' " + badInteger << 0 << "parse";
    // With a decimal comma in force a full stop is not taken as a separator.
    QTest::newRow("thickness pasted 2.5") << texts(1, "2.5") << ',' << "'2.5' " + badReal << 1 << "parse";
    QTest::newRow("thickness empty") << texts(1, "") << '.' << "'' " + badReal << 1 << "parse";
    // A well-formed number above about 1.8e308 is reported as an overflow, not as bad text.
    QTest::newRow("thickness beyond double range") << texts(1, "1e309") << ',' << QByteArray(kOverflow) << 1 << "parse";
    QTest::newRow("radius trailing space") << texts(2, "1000 ") << ',' << "'1000 ' " + badInteger << 2 << "parse";
    QTest::newRow("angle abc") << texts(3, "abc") << ',' << "'abc' " + badReal << 3 << "parse";
    QTest::newRow("segments 1e3") << texts(4, "1e3") << ',' << "'1e3' " + badInteger << 4 << "parse";
    QTest::newRow("allowance deleted") << texts(5, "") << ',' << "'' " + badReal << 5 << "parse";
    // n + 1 = 0 makes the divisor zero: 90 / 0 is a division by zero, while the next row with
    // angle 0 gives 0 / 0, an invalid operation.
    QTest::newRow("n = -1") << texts(4, "-1") << ',' << QByteArray(kDivisionByZero) << 6 << "geometry";
    QTest::newRow("n = -1, angle 0") << QByteArrayList{"100", "1", "1000", "0", "-1", "3"} << ','
                                     << QByteArray(kInvalidOperation) << 6 << "geometry";
    QTest::newRow("D = 0") << texts(0, "0") << ',' << QByteArray(kInvalidOperation) << 6 << "geometry";
    QTest::newRow("tangent out of range")
        << texts(3, "1e22") << ',' << QByteArray(kInvalidOperation) << 6 << "geometry";
    // 1e308 itself still fits a double, but the mass would be about 2.05 times that, 2.05e308,
    // beyond the limit of 1.8e308. The fault therefore comes only after the scheme labels are
    // shown.
    QTest::newRow("sheet mass beyond double range")
        << texts(1, "1e308") << ',' << QByteArray(kOverflow) << 6 << "material";
}

// An error ends the command where it occurs: nothing is shown after it, and the stores after it do not happen.
void TestReport::commandFailures() {
    QFETCH(QByteArrayList, texts);
    QFETCH(char, separator);
    QFETCH(QByteArray, message);
    QFETCH(int, parsedFields);
    QFETCH(QString, step);

    // The old values are kept beside the working copies so that untouched fields can be told from
    // stored ones.
    const ElbowInput oldIn = sentinelInput();
    const ElbowResult oldRes = sentinelResult();
    ElbowInput in = oldIn;
    ElbowResult res = oldRes;
    RecordingDisplay display;
    // Calls the command directly rather than through run, whose display would be lost with the
    // exception.
    const auto error =
        calcErrorOf([&] { runCalculation(textsOf(texts), separator, kFirstWindowTitle, in, res, display); });
    QCOMPARE(bytes(error), message);

    // Input: the fields before the failing box hold their new values, the failing one and the later ones their
    // old bits. Only the parse rows differ from the defaults in the failing box itself.
    if (step == u"parse"_s) {
        // The expected record has the default values in the fields before the failing one and the
        // old values from there on.
        QCOMPARE(changedFields(defaultsBefore(parsedFields, oldIn), in), QStringList());
    } else {
        // All six fields were converted before the fault, so parsing the same texts again gives
        // the expected record.
        ElbowInput parsed;
        ParseElbowInput(textsOf(texts), separator, parsed);
        QCOMPARE(changedFields(parsed, in), QStringList());
    }

    // Result and display.
    QVERIFY(sameBits(res.SheetMassKg, oldRes.SheetMassKg));
    if (step == u"parse"_s) {
        QCOMPARE(changedFields(oldRes, res), QStringList());
        QCOMPARE(display.calls, QStringList());
    } else if (step == u"geometry"_s) {
        // For a fault in the geometry only the ordinates and the mass are required to be
        // unchanged; the row says nothing about the other result fields.
        QVERIFY(sameOrdinates(res, oldRes));
        QCOMPARE(display.calls, QStringList());
    } else {
        // The scheme labels and the sheet label show the new calculation; the mass label and the report do not.
        QCOMPARE(display.calls, QStringList{u"scheme labels"_s});
        QCOMPARE(display.schemeLabels.size(), std::size_t(kSchemeLabelCount - 1));
        QCOMPARE(display.schemeLabels.back().first, QByteArray("Label50"));
        QCOMPARE(display.schemeLabels.back().second, QByteArray("Лист 1E308 x 314,2 x 831 мм"));
        QCOMPARE(display.schemeLabels.front().second, QByteArray("434,9"));
        QVERIFY(!sameOrdinates(res, oldRes));
    }
}

void TestReport::commandFaultsLeaveNoFlagsAndNeverTrap_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QByteArray>("message");
    // A fault while parsing or in the geometry shows nothing, one in the material step comes after
    // the scheme labels.
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("bad integer") << QByteArrayList{"abc", "1", "1000", "90", "1", "3"}
                                 << QByteArray("'abc' is not a valid integer value") << QStringList();
    // The message names the last field, which means the angle "9,0e", an exponent letter without
    // digits, was accepted on the way.
    QTest::newRow("bad real") << QByteArrayList{"100", "1", "1000", "9,0e", "1", "3,5,"}
                              << QByteArray("'3,5,' is not a valid floating point value") << QStringList();
    // 1e400 fits the extended range but not a double, so it is an overflow. The next row, 1e99999,
    // exceeds even the extended range and is reported as invalid text.
    QTest::newRow("real beyond double range")
        << QByteArrayList{"100", "1", "1000", "-1e400", "1", "3"} << QByteArray(kOverflow) << QStringList();
    QTest::newRow("real beyond extended range")
        << QByteArrayList{"100", "1e99999", "1000", "90", "1", "3"}
        << QByteArray("'1e99999' is not a valid floating point value") << QStringList();
    QTest::newRow("division by zero") << QByteArrayList{"100", "1", "1000", "90", "-1", "3"}
                                      << QByteArray(kDivisionByZero) << QStringList();
    QTest::newRow("zero by zero") << QByteArrayList{"100", "1", "1000", "0", "-1", "3"} << QByteArray(kInvalidOperation)
                                  << QStringList();
    QTest::newRow("zero diameter") << QByteArrayList{"0", "1", "1000", "90", "1", "3"} << QByteArray(kInvalidOperation)
                                   << QStringList();
    QTest::newRow("tangent out of range")
        << QByteArrayList{"100", "1", "1000", "-1e300", "1", "3"} << QByteArray(kInvalidOperation) << QStringList();
    QTest::newRow("sheet mass overflow") << QByteArrayList{"100", "1e308", "1000", "90", "1", "3"}
                                         << QByteArray(kOverflow) << QStringList{u"scheme labels"_s};
    // The control row: huge numbers alone must not be reported as a fault, even with the traps
    // unmasked.
    QTest::newRow("no fault, huge ordinates")
        << QByteArrayList{"100", "1", "1000", "180", "0", "3"} << QByteArray("<no error>")
        << QStringList{u"scheme labels"_s, u"mass and report"_s};
}

// A fault leaves no flag behind, and with the traps unmasked it still arrives as CalcError rather than a signal.
void TestReport::commandFaultsLeaveNoFlagsAndNeverTrap() {
    QFETCH(QByteArrayList, texts);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);

    // Texts and title are converted ahead, so that these conversions cannot raise a flag between
    // the clearing and the reading below.
    const ElbowTexts t = textsOf(texts);
    const std::string title = kFirstWindowTitle;
    {
        ElbowInput in;
        ElbowResult res;
        RecordingDisplay display;
        // Flags are sticky, so one left by earlier code would otherwise be counted against the
        // command.
        std::feclearexcept(FE_ALL_EXCEPT);
        const auto error = calcErrorOf([&] { runCalculation(t, ',', title, in, res, display); });
        // Read at once, before a QtTest macro can do floating-point work of its own.
        const int flags = std::fetestexcept(FE_ALL_EXCEPT);
        QCOMPARE(bytes(error), message);
        // Asked only of the rows that fault; the row without a fault makes no demand on the flags
        // here.
        if (error)
            QCOMPARE(flags, 0);
        QCOMPARE(display.calls, calls);
    }
    {
        ElbowInput in;
        ElbowResult res;
        RecordingDisplay display;
        // Same call with the traps unmasked and new records: the message and the display steps
        // must be those of the first run.
        const auto error = trappedCalcErrorOf([&] { runCalculation(t, ',', title, in, res, display); });
        QCOMPARE(bytes(error), message);
        QCOMPARE(display.calls, calls);
    }
}

void TestReport::callerFlagsKept_data() {
    // Rows and checks are drawn from the same static table, here and in the control word test
    // below, so a row name leads to its entry.
    addCallerFlagRows(formattingCalls());
}

void TestReport::callerFlagsKept() {
    checkCallerFlagsKept(formattingCalls());
}

void TestReport::callerControlWordKept_data() {
    addCallerControlWordRows(formattingCalls());
}

void TestReport::callerControlWordKept() {
    checkCallerControlWordKept(formattingCalls());
}

void TestReport::sameResultsUnderAnyCallerControlWord_data() {
    QTest::addColumn<int>("word"); // negative: the words the new thread starts with
    QTest::addColumn<uint>("mxcsr");
    QTest::addColumn<bool>("newThread");

    // Each pair of words is tried on this thread and on a new one, to show that the result does
    // not depend on what a thread did earlier.
    for (const CallerWords& w : callerControlWords()) {
        QTest::addRow("%s, this thread", w.name) << int(w.x87) << uint(w.mxcsr) << false;
        QTest::addRow("%s, a new thread", w.name) << int(w.x87) << uint(w.mxcsr) << true;
    }
    // The negative word tells commandUnder to set nothing, so the 0 for the MXCSR is never loaded.
    QTest::newRow("a new thread as it starts") << -1 << 0u << true;
}

// The calculation computes with 64-bit precision and rounding to nearest whatever words the calling thread runs
// under, so every stored bit, text and outline point is the one computed under the calculation's own words; and the
// caller gets its words back.
void TestReport::sameResultsUnderAnyCallerControlWord() {
    QFETCH(int, word);
    QFETCH(uint, mxcsr);
    QFETCH(bool, newThread);

    for (const QByteArrayList& texts : precisionSensitiveTexts()) {
        // The reference runs under the words of the calculation itself; any bit that differs below
        // was let in by the caller's words.
        const CommandOutcome expected = commandUnder(texts, detail::kCalculationControlWord, detail::kCalculationMxcsr);
        CommandOutcome actual;
        // Joined at once, so `actual` is complete before it is read. The checks stay on the test
        // thread, as QtTest macros must not run in the other one.
        if (newThread)
            std::thread([&] { actual = commandUnder(texts, word, mxcsr); }).join();
        else
            actual = commandUnder(texts, word, mxcsr);

        const QByteArray row = texts.join(" | ");
        // Shows that the requested words were really in force; otherwise the row could pass
        // without testing anything. A negative word has nothing to compare with.
        QVERIFY2(word < 0 || (actual.wordBefore == word && actual.mxcsrBefore == mxcsr), row.constData());
        // Holds for the faulting row as well: the words must come back after an exception too. The
        // message prints them in hexadecimal.
        QVERIFY2(actual.wordAfter == actual.wordBefore && actual.mxcsrAfter == actual.mxcsrBefore,
                 (row + ": " + QByteArray::number(actual.wordAfter, 16) + " and " +
                  QByteArray::number(actual.mxcsrAfter, 16) + " after the call, " +
                  QByteArray::number(actual.wordBefore, 16) + " and " + QByteArray::number(actual.mxcsrBefore, 16) +
                  " before")
                     .constData());
        QCOMPARE(actual.error, expected.error);
        // changedFields names the fields that differ, so a failure tells which stored value
        // depends on the caller's words.
        QVERIFY2(changedFields(expected.in, actual.in).isEmpty(),
                 (row + ": " + changedFields(expected.in, actual.in).join(u", "_s).toUtf8()).constData());
        QVERIFY2(changedFields(expected.res, actual.res).isEmpty(),
                 (row + ": " + changedFields(expected.res, actual.res).join(u", "_s).toUtf8()).constData());
        QCOMPARE(actual.display.schemeLabels, expected.display.schemeLabels);
        QCOMPARE(actual.display.massLabel, expected.display.massLabel);
        QCOMPARE(actual.display.report, expected.display.report);
        // Compares the raw extended bits. For the row that faults both outlines are empty.
        QVERIFY2(actual.outline == expected.outline, row.constData());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Error box

void TestReport::errorBoxTexts_data() {
    // The rows fix one rule: a full stop is added when the last byte is greater than the full
    // stop, 0x2E. A slash, 0x2F, gets one, while a hyphen, 0x2D, and a comma, 0x2C, do not.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("bad integer") << QByteArray("'abc' is not a valid integer value")
                                 << QByteArray("'abc' is not a valid integer value.");
    QTest::newRow("empty real") << QByteArray("'' is not a valid floating point value")
                                << QByteArray("'' is not a valid floating point value.");
    QTest::newRow("pasted full stop") << QByteArray("'2.5' is not a valid floating point value")
                                      << QByteArray("'2.5' is not a valid floating point value.");
    QTest::newRow("division by zero") << QByteArray(kDivisionByZero) << QByteArray("Floating point division by zero.");
    QTest::newRow("invalid operation") << QByteArray(kInvalidOperation)
                                       << QByteArray("Invalid floating point operation.");
    QTest::newRow("overflow") << QByteArray(kOverflow) << QByteArray("Floating point overflow.");
    QTest::newRow("already a full stop") << QByteArray("Done.") << QByteArray("Done.");
    QTest::newRow("slash is above the full stop") << QByteArray("C:/") << QByteArray("C:/.");
    QTest::newRow("digit") << QByteArray("code 5") << QByteArray("code 5.");
    QTest::newRow("hyphen is below the full stop") << QByteArray("a -") << QByteArray("a -");
    QTest::newRow("comma is below the full stop") << QByteArray("a,") << QByteArray("a,");
    QTest::newRow("exclamation mark") << QByteArray("Stop!") << QByteArray("Stop!");
    QTest::newRow("closing quote") << QByteArray("name 'x'") << QByteArray("name 'x'");
    QTest::newRow("trailing space") << QByteArray("text ") << QByteArray("text ");
    // The last UTF-8 byte of this letter is 0xB0. It counts as 176, above the full stop; read as a
    // signed char it would be -80 and no stop would be added.
    QTest::newRow("cyrillic last letter") << QByteArray("Ошибка") << QByteArray("Ошибка.");
    // There is no last byte to look at, and the text must stay empty.
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestReport::errorBoxTexts() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(errorBoxText(message.toStdString())), expected);
}

// No application object is created: the command reports to a display interface, so the tests need
// no window and no event loop.
QTEST_APPLESS_MAIN(TestReport)
#include "tst_report.moc"
