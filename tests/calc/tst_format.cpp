// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-point number text of labels and report lines.

#include "calc/detail/format.h"
#include "calc/format.h"

#include <QByteArray>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace segmentor;

Q_DECLARE_METATYPE(long double)

class TestFormat : public QObject {
    Q_OBJECT

private slots:
    void fixed_data();
    void fixed();
    void separatorIsTheGivenOne_data();
    void separatorIsTheGivenOne();
    void fastPathAgreesWithTheExactOne_data();
    void fastPathAgreesWithTheExactOne();
    void decimalsOutsideTheRange_data();
    void decimalsOutsideTheRange();
};

namespace {

// The first value of `values` whose fast text differs from the exact one, for any of the decimals 0 to 3 and a few
// larger ones; an empty text when all agree.
QByteArray firstDisagreement(const std::vector<long double>& values) {
    for (long double v : values)
        for (int decimals : {0, 1, 2, 3, 6, 18}) {
            const std::string fast = FormatFixed(v, decimals, ',');
            const std::string exact = detail::formatFixedExact(v, decimals, ',');
            if (fast != exact) {
                char text[64];
                std::snprintf(text, sizeof text, "%.21Lg", v);
                return QByteArray(text) + " F" + QByteArray::number(decimals) + ": " + QByteArray::fromStdString(fast) +
                       " vs " + QByteArray::fromStdString(exact);
            }
        }
    return {};
}

// Values m / 2^k whose exact decimal expansion has 19 significant digits ending in 5: halfway between two 18-digit
// reductions, where the fast path must round to even as the exact conversion does.
std::vector<long double> reductionTies(std::mt19937_64& random) {
    std::vector<long double> values;
    for (int k = 1; k <= 19; ++k) {
        // k decimals below the point and 19 - k digits above it, so value in [10^(18-k), 10^(19-k)).
        const long double low = std::pow(10.0L, 18 - k), high = std::pow(10.0L, 19 - k);
        std::uniform_real_distribution<long double> magnitude(low, high);
        for (int i = 0; i < 2000; ++i) {
            const long double scale = std::ldexp(1.0L, k);
            auto m = static_cast<unsigned long long>(magnitude(random) * scale) | 1u; // odd: the last digit is 5
            const long double v = static_cast<long double>(m) / scale;
            if (v >= low && v < high && v < 1e18L)
                values.push_back(i % 2 ? -v : v);
        }
    }
    return values;
}

// Halves at the rounding digit of the second step, n / 2^j at every magnitude the labels meet, and their neighbours.
std::vector<long double> roundingTies(std::mt19937_64& random) {
    std::vector<long double> values;
    for (int digits = 1; digits <= 16; ++digits)
        for (int j = 1; j <= 4; ++j)
            for (int i = 0; i < 200; ++i) {
                std::uniform_int_distribution<long long> n(1, static_cast<long long>(std::pow(10.0, digits)));
                const long double v = std::ldexp(static_cast<long double>(n(random)), -j);
                values.push_back(i % 2 ? -v : v);
                // Within about 46 units in the last place of a half, the 18-digit reduction lands on the half
                // itself, which then rounds away from zero; farther out it does not. The neighbours on both sides
                // of that edge test the reduction's own rounding.
                if (i % 20 == 0) {
                    long double below = v, above = v;
                    for (int step = 1; step <= 60; ++step) {
                        values.push_back(below = std::nextafter(below, 0.0L));
                        values.push_back(above = std::nextafter(above, 2 * v));
                    }
                }
            }
    return values;
}

// Random bit patterns across the fast path's range and a little beyond, and the neighbours of every power of ten,
// where the estimate of the decimal exponent is most easily off by one.
std::vector<long double> randomSample(std::mt19937_64& random) {
    std::vector<long double> values;
    std::uniform_int_distribution<int> exponent(-12, 64);
    for (int i = 0; i < 200000; ++i) {
        const auto mantissa = random() | (1ull << 63);
        const long double v = std::ldexp(static_cast<long double>(mantissa), exponent(random) - 63);
        values.push_back(i % 2 ? -v : v);
    }
    for (int p = -4; p <= 19; ++p) {
        long double below = std::pow(10.0L, p), above = below;
        for (int step = 0; step < 200; ++step) {
            values.push_back(below = std::nextafter(below, 0.0L));
            values.push_back(above = std::nextafter(above, 1e30L));
        }
    }
    return values;
}

} // namespace

void TestFormat::fixed_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected"); // with a decimal comma

    // The numbers of the default calculation.
    QTest::newRow("development, 2 decimals") << 314.159265L << 2 << QByteArray("314,16");
    QTest::newRow("development, 1 decimal") << 314.159265L << 1 << QByteArray("314,2");
    QTest::newRow("development, no decimals") << 314.159265L << 0 << QByteArray("314");
    QTest::newRow("marking step") << static_cast<long double>(314.159265 / 24) << 3 << QByteArray("13,090");
    QTest::newRow("half development") << static_cast<long double>(314.159265 / 2) << 2 << QByteArray("157,08");
    QTest::newRow("diameter") << 100.0L << 2 << QByteArray("100,00");
    QTest::newRow("long side") << 434.92424049174980124L << 1 << QByteArray("434,9");
    QTest::newRow("sheet width") << 831.4271247461900976L << 0 << QByteArray("831");
    QTest::newRow("sheet mass") << 2.050424195128912182L << 3 << QByteArray("2,050");
    QTest::newRow("section mass") << 4.100848390257824364L << 3 << QByteArray("4,101");

    // Zero and the sign of values that round to zero.
    QTest::newRow("zero, no decimals") << 0.0L << 0 << QByteArray("0");
    QTest::newRow("zero, 3 decimals") << 0.0L << 3 << QByteArray("0,000");
    QTest::newRow("negative zero") << -0.0L << 1 << QByteArray("0,0");
    QTest::newRow("small negative rounds to 0,0") << -0.04L << 1 << QByteArray("0,0");
    QTest::newRow("short side just below zero") << -0.0196450535038L << 1 << QByteArray("0,0");
    QTest::newRow("just under half a tenth") << -0.049L << 1 << QByteArray("0,0");
    QTest::newRow("negative rounds to -0,1") << static_cast<long double>(-0.05) << 1 << QByteArray("-0,1");
    QTest::newRow("tiny negative, 3 decimals") << -0.0004L << 3 << QByteArray("0,000");
    QTest::newRow("negative half a thousandth") << static_cast<long double>(-0.0005) << 3 << QByteArray("-0,001");
    QTest::newRow("far below a thousandth") << -1e-300L << 3 << QByteArray("0,000");
    QTest::newRow("small negative, no decimals") << -0.4L << 0 << QByteArray("0");

    // Halves go away from zero, also where rounding to even would go the other way.
    QTest::newRow("0.5") << 0.5L << 0 << QByteArray("1");
    QTest::newRow("-0.5") << -0.5L << 0 << QByteArray("-1");
    QTest::newRow("1.5") << 1.5L << 0 << QByteArray("2");
    QTest::newRow("2.5") << 2.5L << 0 << QByteArray("3");
    QTest::newRow("-2.5") << -2.5L << 0 << QByteArray("-3");
    QTest::newRow("0.125") << 0.125L << 2 << QByteArray("0,13");
    QTest::newRow("-0.125") << -0.125L << 2 << QByteArray("-0,13");
    QTest::newRow("0.0625") << 0.0625L << 3 << QByteArray("0,063");

    // The value is reduced to 18 significant digits before it is rounded.
    QTest::newRow("just below 2.5 reduces to 2.5") << std::nextafter(2.5L, 0.0L) << 0 << QByteArray("3");
    QTest::newRow("just above -2.5 reduces to -2.5") << std::nextafter(-2.5L, 0.0L) << 0 << QByteArray("-3");
    QTest::newRow("just below 0.125 reduces to 0.125") << std::nextafter(0.125L, 0.0L) << 2 << QByteArray("0,13");
    QTest::newRow("below 2.5 at the 17th digit stays below") << (2.5L - std::ldexp(1.0L, -55)) << 0 << QByteArray("2");

    // No more than 8 significant digits; the positions after them are written as zeros.
    QTest::newRow("6 integer digits, 3 decimals") << 123456.789L << 3 << QByteArray("123456,790");
    QTest::newRow("7 integer digits, 2 decimals") << 1234567.891L << 2 << QByteArray("1234567,90");
    QTest::newRow("7 integer digits, 3 decimals") << 1234567.891L << 3 << QByteArray("1234567,900");
    QTest::newRow("8 integer digits, 2 decimals") << 12345678.9L << 2 << QByteArray("12345679,00");
    QTest::newRow("8 integer digits, 1 decimal") << 12345678.4L << 1 << QByteArray("12345678,0");
    QTest::newRow("half at the 8th digit") << 1234567.25L << 2 << QByteArray("1234567,30");
    QTest::newRow("negative half at the 8th digit") << -1234567.25L << 2 << QByteArray("-1234567,30");
    QTest::newRow("half at the 8th digit, 8 integer digits") << 12345678.5L << 1 << QByteArray("12345679,0");
    QTest::newRow("half, 8th digit even") << 12345676.5L << 0 << QByteArray("12345677");
    QTest::newRow("carry to 8 integer digits") << 9999999.96L << 1 << QByteArray("10000000,0");
    QTest::newRow("fraction only") << 0.123456789L << 3 << QByteArray("0,123");
    QTest::newRow("one integer digit") << 1.23456789L << 3 << QByteArray("1,235");
    QTest::newRow("carry into a new digit") << 9.99999995L << 3 << QByteArray("10,000");
    QTest::newRow("largest without exponent") << 99999999.4L << 0 << QByteArray("99999999");
    QTest::newRow("8 integer digits, 3 zero decimals") << 99999999.0L << 3 << QByteArray("99999999,000");
    QTest::newRow("more decimals than digits") << 3.14159265358979L << 10 << QByteArray("3,1415927000");
    QTest::newRow("decimals limit before the digits do") << 0.000123456789L << 10 << QByteArray("0,0001234568");
    QTest::newRow("five decimals") << 1.5L << 5 << QByteArray("1,50000");

    // More than 8 integer digits: exponent form, the power written with at least `decimals` digits.
    QTest::newRow("123456789, no decimals") << 123456789.0L << 0 << QByteArray("1,2345679E8");
    QTest::newRow("123456789, 2 decimals") << 123456789.0L << 2 << QByteArray("1,2345679E08");
    QTest::newRow("negative, 1 decimal") << -123456789.0L << 1 << QByteArray("-1,2345679E8");
    QTest::newRow("negative, 3 decimals") << -123456789.0L << 3 << QByteArray("-1,2345679E008");
    QTest::newRow("rounds up to 9 integer digits") << 99999999.5L << 0 << QByteArray("1E8");
    QTest::newRow("rounds up to 9 integer digits, 2 decimals") << 99999999.5L << 2 << QByteArray("1E08");
    QTest::newRow("rounds up to 9 integer digits, 1 decimal") << 99999999.96L << 1 << QByteArray("1E8");
    QTest::newRow("power of ten") << 100000000.0L << 0 << QByteArray("1E8");
    QTest::newRow("trailing zeros dropped") << 120000000.0L << 2 << QByteArray("1,2E08");
    QTest::newRow("half, 8th digit even, exponent form") << 123456765.0L << 0 << QByteArray("1,2345677E8");
    QTest::newRow("half, 8th digit odd, exponent form") << 123456775.0L << 0 << QByteArray("1,2345678E8");
    QTest::newRow("ten digits") << 999999999.5L << 0 << QByteArray("1E9");
    QTest::newRow("thirteen digits") << 1234567890123.0L << 0 << QByteArray("1,2345679E12");
    QTest::newRow("1e20") << 1e20L << 1 << QByteArray("1E20");
    QTest::newRow("1.5e22, 3 decimals") << 1.5e22L << 3 << QByteArray("1,5E022");
    QTest::newRow("1e100") << 1e100L << 0 << QByteArray("1E100");
    QTest::newRow("1e300") << 1e300L << 1 << QByteArray("1E300");
    QTest::newRow("beyond double range") << 1e4000L << 3 << QByteArray("1E4000");
    QTest::newRow("largest double") << static_cast<long double>(std::numeric_limits<double>::max()) << 1
                                    << QByteArray("1,7976931E308");

    // Far outside the fast path, through the C library's conversion of the whole extended range: the 18 digits of
    // huge values show in the text, with the halves at the 8th digit going away from zero.
    QTest::newRow("largest extended") << std::numeric_limits<long double>::max() << 0 << QByteArray("1,1897315E4932");
    QTest::newRow("negative largest extended, 3 decimals")
        << -std::numeric_limits<long double>::max() << 3 << QByteArray("-1,1897315E4932");
    QTest::newRow("1e4931") << 1e4931L << 1 << QByteArray("1E4931");
    QTest::newRow("half at the 8th digit, 8th digit even, near 1e4931")
        << 1.23456765e4931L << 2 << QByteArray("1,2345677E4931");
    QTest::newRow("negative half at the 8th digit near 1e4000")
        << -1.23456785e4000L << 0 << QByteArray("-1,2345679E4000");
    QTest::newRow("9,99999995e4931 carries into the power") << 9.99999995e4931L << 0 << QByteArray("1E4932");
    // Small values: the digits decide the text down to 10^-18; below that every value is zero, without a sign.
    QTest::newRow("half at the 8th digit below 0.01") << 0.00123456785L << 12 << QByteArray("0,001234567900");
    QTest::newRow("half at the 8th digit near 1e-10") << 1.23456785e-10L << 18 << QByteArray("0,000000000123456790");
    QTest::newRow("negative near 1e-17") << -1.5e-17L << 18 << QByteArray("-0,000000000000000015");
    QTest::newRow("smallest normal extended")
        << std::numeric_limits<long double>::min() << 18 << QByteArray("0,000000000000000000");
    QTest::newRow("1e-4950, extended subnormal") << 1e-4950L << 3 << QByteArray("0,000");
    QTest::newRow("smallest extended subnormal")
        << std::numeric_limits<long double>::denorm_min() << 18 << QByteArray("0,000000000000000000");
    QTest::newRow("negative smallest extended subnormal")
        << -std::numeric_limits<long double>::denorm_min() << 1 << QByteArray("0,0");
}

// Both the fast formatter and the exact reference follow the rule.
void TestFormat::fixed() {
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(FormatFixed(value, decimals, ',')), expected);
    QCOMPARE(QByteArray::fromStdString(detail::formatFixedExact(value, decimals, ',')), expected);

    QByteArray withStop = expected;
    withStop.replace(',', '.');
    QCOMPARE(QByteArray::fromStdString(FormatFixed(value, decimals, '.')), withStop);
}

void TestFormat::separatorIsTheGivenOne_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("comma") << 2.5L << 1 << ',' << QByteArray("2,5");
    QTest::newRow("full stop") << 2.5L << 1 << '.' << QByteArray("2.5");
    QTest::newRow("no separator without decimals") << 2.5L << 0 << ',' << QByteArray("3");
    QTest::newRow("no grouping") << 1234567.0L << 0 << '.' << QByteArray("1234567");
    QTest::newRow("exponent form with full stop") << 123456789.0L << 2 << '.' << QByteArray("1.2345679E08");
    QTest::newRow("exponent form with comma") << 123456789.0L << 2 << ',' << QByteArray("1,2345679E08");
}

void TestFormat::separatorIsTheGivenOne() {
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(FormatFixed(value, decimals, separator)), expected);
}

void TestFormat::fastPathAgreesWithTheExactOne_data() {
    QTest::addColumn<int>("sample");
    QTest::newRow("ties of the 18-digit reduction") << 0;
    QTest::newRow("ties of the rounding to decimals or 8 digits") << 1;
    QTest::newRow("random values and neighbours of powers of ten") << 2;
}

void TestFormat::fastPathAgreesWithTheExactOne() {
    QFETCH(int, sample);
    std::mt19937_64 random(20261231u + static_cast<unsigned>(sample));
    const std::vector<long double> values = sample == 0   ? reductionTies(random)
                                            : sample == 1 ? roundingTies(random)
                                                          : randomSample(random);
    QVERIFY(values.size() > 10000);
    QCOMPARE(firstDisagreement(values), QByteArray());
}

void TestFormat::decimalsOutsideTheRange_data() {
    QTest::addColumn<int>("decimals");
    QTest::newRow("below 0") << -1;
    QTest::newRow("above 18") << 19;
    QTest::newRow("far above") << 1000;
}

// The text of a value has room for 0 to 18 decimals; any other count is refused, by both formatters.
void TestFormat::decimalsOutsideTheRange() {
    QFETCH(int, decimals);
    const QByteArray message = "the decimals of a fixed-point text must be 0 to 18";
    for (const auto format : {FormatFixed, detail::formatFixedExact})
        for (const long double value : {1.5L, 0.0L, 1e30L, std::numeric_limits<long double>::infinity()}) {
            try {
                format(value, decimals, ',');
                QFAIL("no error");
            } catch (const std::invalid_argument& e) {
                QCOMPARE(QByteArray(e.what()), message);
            }
        }
}

QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
