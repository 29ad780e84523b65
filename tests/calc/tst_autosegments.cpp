// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic number of full segments and the reading of the texts that ask for it.

#include "calc/autosegments.h"
#include "calc/command.h"
#include "calc/error.h"

#include "support.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace segmentor;
using segmentor::test::bytes;
using segmentor::test::calcErrorOf;
namespace {

// Counts that divide exactly and inexactly, that overflow the quotient, and refusals; limit texts read and refused.
const std::vector<segmentor::test::EntryPointCall>& entryPointCalls() {
    static const std::vector<segmentor::test::EntryPointCall> calls = {
        {"autoSegmentCount", [] { autoSegmentCount(90, 22.5L); }, "<no error>"},
        {"autoSegmentCount, inexact", [] { autoSegmentCount(0.3, 0.1); }, "<no error>"},
        {"autoSegmentCount, overflowing quotient", [] { autoSegmentCount(1, 1e-4940L); },
         "Автоматическое число сегментов: нужно больше 1073741822 полных сегментов"},
        {"autoSegmentCount, infinite angle", [] { autoSegmentCount(INFINITY, 22.5L); },
         "Автоматическое число сегментов: угол поворота и наибольший поворот на шов должны быть конечными числами"},
        {"autoLimitOf", [] { autoLimitOf("auto:11,25", ','); }, "<no error>"},
        {"autoLimitOf, a subnormal limit", [] { autoLimitOf("auto:1e-4940", '.'); }, "<no error>"},
        {"autoLimitOf, a tiny limit", [] { autoLimitOf("auto:1e-5000", '.'); },
         "'auto:1e-5000' is not a valid integer value"},
        {"withAutoSegments",
         [] {
             withAutoSegments({"100", "1", "1000", "0,3", "auto:0,1", "3"}, ',');
         },
         "<no error>"},
        {"withAutoSegments, an angle beyond an 8-byte real",
         [] {
             withAutoSegments({"100", "1", "1000", "1e400", "auto", "3"}, '.');
         },
         "<no error>"},
        {"withAutoSegments, too many segments",
         [] {
             withAutoSegments({"100", "1", "1000", "1e300", "auto", "3"}, '.');
         },
         "Автоматическое число сегментов: нужно больше 1073741822 полных сегментов"},
    };
    return calls;
}

} // namespace

class TestAutoSegments : public QObject {
    Q_OBJECT

private slots:
    // The smallest n whose n + 1 welds each turn the pipe by no more than the limit; a limit that divides the angle
    // exactly needs no extra weld.
    void countsTheSegments_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("segments");
        QTest::newRow("90 / 22,5: 4 welds") << 90.0 << 22.5 << 3;
        QTest::newRow("90 / 30: 3 welds") << 90.0 << 30.0 << 2;
        QTest::newRow("90 / 45: 2 welds") << 90.0 << 45.0 << 1;
        QTest::newRow("90 / 15: 6 welds") << 90.0 << 15.0 << 5;
        QTest::newRow("90 / 11,25: 8 welds") << 90.0 << 11.25 << 7;
        QTest::newRow("45 / 45: 1 weld") << 45.0 << 45.0 << 0;
        QTest::newRow("0 degrees") << 0.0 << 22.5 << 0;
        QTest::newRow("180 / 11,25: 16 welds") << 180.0 << 11.25 << 15;
        QTest::newRow("60 / 22,5: 2,67 welds") << 60.0 << 22.5 << 2;
        QTest::newRow("just above the limit") << std::nextafter(45.0, 90.0) << 45.0 << 1;
        QTest::newRow("just below two limits") << std::nextafter(90.0, 0.0) << 45.0 << 1;
        QTest::newRow("negative, by its size") << -90.0 << 22.5 << 3;
        QTest::newRow("negative, not divided") << -100.0 << 30.0 << 3;
        QTest::newRow("0,3 / 0,1") << 0.3 << 0.1 << 2;
        QTest::newRow("the most segments") << 1073741823.0 << 1.0 << 1073741822;
    }
    void countsTheSegments() {
        QFETCH(double, angle);
        QFETCH(double, limit);
        QFETCH(int, segments);
        const std::int32_t n = autoSegmentCount(angle, limit);
        QCOMPARE(n, segments);
        // The defining condition, checked on its own: n + 1 welds are enough, n are not.
        const long double size = std::fabs(static_cast<long double>(angle));
        QVERIFY(size / (n + 1) <= limit);
        if (n > 0)
            QVERIFY(size / n > limit);
    }

    void refusesWhatCannotBeCounted_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QByteArray>("error");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QByteArray notFinite = "Автоматическое число сегментов: угол поворота и наибольший поворот на шов "
                                     "должны быть конечными числами";
        const QByteArray tooMany = "Автоматическое число сегментов: нужно больше 1073741822 полных сегментов";
        const QByteArray notPositive = "Автоматическое число сегментов: наибольший поворот на шов должен быть "
                                       "больше нуля";
        QTest::newRow("one segment too many") << 1073741824.0 << 1.0 << tooMany;
        QTest::newRow("a tiny limit") << 90.0 << 1e-300 << tooMany;
        QTest::newRow("the largest angle") << std::numeric_limits<double>::max() << 1e-300 << tooMany;
        QTest::newRow("infinite angle") << inf << 22.5 << notFinite;
        QTest::newRow("NaN angle") << nan << 22.5 << notFinite;
        QTest::newRow("infinite limit") << 90.0 << inf << notFinite;
        QTest::newRow("NaN limit") << 90.0 << nan << notFinite;
        QTest::newRow("zero limit") << 90.0 << 0.0 << notPositive;
        QTest::newRow("negative limit") << 90.0 << -22.5 << notPositive;
    }
    void refusesWhatCannotBeCounted() {
        QFETCH(double, angle);
        QFETCH(double, limit);
        QFETCH(QByteArray, error);
        QCOMPARE(bytes(calcErrorOf([&] { autoSegmentCount(angle, limit); })), error);
    }

    // The offered limits, the default among them: a 90° elbow gets 3 full segments by it.
    void offersTheLimits() {
        QCOMPARE(kAutoSegmentLimits.size(), std::size_t(5));
        int defaults = 0;
        for (const AutoSegmentLimit& limit : kAutoSegmentLimits)
            defaults += limit.isDefault ? 1 : 0;
        QCOMPARE(defaults, 1);
        QCOMPARE(static_cast<double>(defaultAutoSegmentLimitDeg()), 22.5);
        QCOMPARE(autoSegmentCount(90, defaultAutoSegmentLimitDeg()), 3);
        const double offered[] = {11.25, 15, 22.5, 30, 45};
        for (std::size_t i = 0; i < kAutoSegmentLimits.size(); ++i)
            QCOMPARE(static_cast<double>(kAutoSegmentLimits[i].degrees), offered[i]);
    }

    void readsTheLimitText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("isAuto");
        QTest::addColumn<double>("limit");
        QTest::newRow("auto") << QByteArray("auto") << '.' << true << 22.5;
        QTest::newRow("auto:30") << QByteArray("auto:30") << ',' << true << 30.0;
        QTest::newRow("auto:11,25") << QByteArray("auto:11,25") << ',' << true << 11.25;
        QTest::newRow("auto:11.25") << QByteArray("auto:11.25") << '.' << true << 11.25;
        QTest::newRow("auto:180") << QByteArray("auto:180") << '.' << true << 180.0;
        QTest::newRow("a count") << QByteArray("3") << '.' << false << 0.0;
        QTest::newRow("empty") << QByteArray() << '.' << false << 0.0;
        QTest::newRow("spaces first") << QByteArray(" auto") << '.' << false << 0.0;
        QTest::newRow("capitals") << QByteArray("AUTO") << '.' << false << 0.0;
    }
    void readsTheLimitText() {
        QFETCH(QByteArray, text);
        QFETCH(char, separator);
        QFETCH(bool, isAuto);
        QFETCH(double, limit);
        const auto read = autoLimitOf(std::string_view(text.constData(), std::size_t(text.size())), separator);
        QCOMPARE(read.has_value(), isAuto);
        if (read)
            QCOMPARE(static_cast<double>(*read), limit);
    }

    // A text that starts with "auto" and asks for no limit that can be used is refused as the segment box refuses
    // any text that is no count.
    void refusesABadLimitText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("separator");
        QTest::newRow("no number") << QByteArray("auto:x") << '.';
        QTest::newRow("nothing after the colon") << QByteArray("auto:") << '.';
        QTest::newRow("zero") << QByteArray("auto:0") << '.';
        QTest::newRow("negative") << QByteArray("auto:-15") << '.';
        QTest::newRow("above 180") << QByteArray("auto:180,5") << ',';
        QTest::newRow("the other separator") << QByteArray("auto:22.5") << ',';
        QTest::newRow("no colon") << QByteArray("auto15") << '.';
        QTest::newRow("a word") << QByteArray("automatic") << '.';
    }
    void refusesABadLimitText() {
        QFETCH(QByteArray, text);
        QFETCH(char, separator);
        const std::string_view t(text.constData(), std::size_t(text.size()));
        QCOMPARE(bytes(calcErrorOf([&] { autoLimitOf(t, separator); })), "'" + text + "' is not a valid integer value");
    }

    // The segment text that asks for a limit becomes the count; every other text, and one that cannot be resolved,
    // stays as given, and the calculation then reads the texts as it always does, first refusal first.
    void resolvesTheSegmentText_data() {
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QByteArray>("segments");    // the resolved segment text
        QTest::addColumn<QByteArray>("calculation"); // what the calculation on the resolved texts ends with
        const auto elbow = [](const QByteArray& angle, const QByteArray& segments, const QByteArray& diameter = "100") {
            return QByteArrayList{diameter, "1", "1000", angle, segments, "3"};
        };
        const QByteArray done = "<no error>";
        const auto notInteger = [](const QByteArray& text) { return "'" + text + "' is not a valid integer value"; };
        QTest::newRow("auto") << elbow("90", "auto") << '.' << QByteArray("3") << done;
        QTest::newRow("auto:15") << elbow("90", "auto:15") << '.' << QByteArray("5") << done;
        QTest::newRow("auto:22,5, comma") << elbow("90", "auto:22,5") << ',' << QByteArray("3") << done;
        QTest::newRow("auto:22.5, full stop") << elbow("90", "auto:22.5") << '.' << QByteArray("3") << done;
        QTest::newRow("auto:45, a decimal angle") << elbow("67,5", "auto:45") << ',' << QByteArray("1") << done;
        QTest::newRow("auto, a negative angle") << elbow("-100", "auto:30") << '.' << QByteArray("3") << done;
        // Just above 90 in extended precision, 90 once stored: the count is the stored angle's.
        QTest::newRow("auto, the angle as stored")
            << elbow("90.0000000000000001", "auto") << '.' << QByteArray("3") << done;
        QTest::newRow("a count") << elbow("90", "7") << '.' << QByteArray("7") << done;
        QTest::newRow("a count after blanks") << elbow("90", " 7") << '.' << QByteArray(" 7") << done;
        QTest::newRow("the other separator")
            << elbow("90", "auto:22.5") << ',' << QByteArray("auto:22.5") << notInteger("auto:22.5");
        QTest::newRow("auto:0") << elbow("90", "auto:0") << '.' << QByteArray("auto:0") << notInteger("auto:0");
        QTest::newRow("auto:181") << elbow("90", "auto:181") << '.' << QByteArray("auto:181") << notInteger("auto:181");
        QTest::newRow("auto:abc") << elbow("90", "auto:abc") << '.' << QByteArray("auto:abc") << notInteger("auto:abc");
        QTest::newRow("Auto") << elbow("90", "Auto") << '.' << QByteArray("Auto") << notInteger("Auto");
        QTest::newRow("a blank before auto")
            << elbow("90", " auto") << '.' << QByteArray(" auto") << notInteger(" auto");
        QTest::newRow("an angle that is no number") << elbow("9x", "auto") << '.' << QByteArray("auto")
                                                    << QByteArray("'9x' is not a valid floating point value");
        QTest::newRow("an angle with the other separator") << elbow("22,5", "auto") << '.' << QByteArray("auto")
                                                           << QByteArray("'22,5' is not a valid floating point value");
        QTest::newRow("an angle beyond an 8-byte real")
            << elbow("1e400", "auto") << '.' << QByteArray("auto") << QByteArray("Floating point overflow");
        QTest::newRow("a bad diameter first")
            << elbow("90", "auto:abc", "x") << '.' << QByteArray("auto:abc") << notInteger("x");
        QTest::newRow("a bad diameter, a count resolved")
            << elbow("90", "auto", "x") << '.' << QByteArray("3") << notInteger("x");
    }
    void resolvesTheSegmentText() {
        QFETCH(QByteArrayList, texts);
        QFETCH(char, separator);
        QFETCH(QByteArray, segments);
        QFETCH(QByteArray, calculation);
        ElbowTexts given;
        for (std::size_t i = 0; i < given.size(); ++i)
            given[i] = texts[qsizetype(i)].toStdString();
        ElbowTexts expected = given;
        expected[4] = segments.toStdString();
        ElbowTexts resolved;
        QCOMPARE(bytes(calcErrorOf([&] { resolved = withAutoSegments(given, separator); })), QByteArray("<no error>"));
        QCOMPARE(resolved, expected);
        ElbowInput input;
        ElbowResult result;
        NoDisplay display;
        QCOMPARE(bytes(calcErrorOf([&] { runCalculation(resolved, separator, "", input, result, display); })),
                 calculation);
    }

    // Every entry point, whatever it ends with, gives the caller back its floating-point flags and control words.
    void callerFlagsKept_data() { segmentor::test::addCallerFlagRows(entryPointCalls()); }
    void callerFlagsKept() { segmentor::test::checkCallerFlagsKept(entryPointCalls()); }
    void callerControlWordKept_data() { segmentor::test::addCallerControlWordRows(entryPointCalls()); }
    void callerControlWordKept() { segmentor::test::checkCallerControlWordKept(entryPointCalls()); }
};

QTEST_APPLESS_MAIN(TestAutoSegments)
#include "tst_autosegments.moc"
