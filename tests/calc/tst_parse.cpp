// SPDX-License-Identifier: GPL-3.0-or-later
// Input conversion: integer and real box texts, the store of a real, the six-field conversion and the key filter.

#include "calc/detail/arith.h"
#include "calc/detail/fpenv.h"
#include "calc/elbow.h"
#include "calc/error.h"
#include "calc/parse.h"
#include "support.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtTest>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::test;

// Qt Test keeps each table cell by its metatype, and Qt registers none for long double, so the
// long double columns below depend on this line. It specialises a Qt template, so it has to stay
// at global scope, outside the unnamed namespace, and ahead of the first use.
Q_DECLARE_METATYPE(long double)

namespace {

// Hexadecimal notation shows every bit of the value, so two results that differ only in the last
// place never print alike in a failure message.
QByteArray hexFloat(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// The L in the format is required: passing a long double to a plain %a is undefined behaviour. The
// overloads let a failure message print either type under one name.
QByteArray hexFloat(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// Distance in representable doubles between two finite values of the same sign.
std::uint64_t ulpDistance(double a, double b) {
    // For finite doubles of one sign the bit patterns, read as integers, are ordered by magnitude,
    // and neighbours differ by exactly 1. So 0.1 and the next double above it are at distance 1.
    // With opposite signs the difference means nothing and may not fit 64 bits.
    const auto ia = std::bit_cast<std::int64_t>(a);
    const auto ib = std::bit_cast<std::int64_t>(b);
    return ia > ib ? std::uint64_t(ia - ib) : std::uint64_t(ib - ia);
}

// The refused text is quoted whole, with its spaces: "100 " gives "'100 ' is not a valid integer
// value". The tests compare the message byte by byte.
QByteArray integerMessage(const QByteArray& text) {
    return "'" + text + "' is not a valid integer value";
}
// Also the message for a number too large for the extended range, which the conversion reports as
// bad text, unlike the overflow raised by a store.
QByteArray realMessage(const QByteArray& text) {
    return "'" + text + "' is not a valid floating point value";
}

// The store of an extended value into an 8-byte field, as the conversion of the six texts does it.
double storeField(long double value) {
    // The scope has to be a named local: the return expression is evaluated before it is
    // destroyed, so the whole store, including an error thrown from it, happens inside it.
    detail::FloatingPointScope scope;
    return detail::store(value);
}

// A locale whose decimal separator is the comma, by the name this platform's C library knows it by.
#ifdef _WIN32
constexpr const char* kCommaLocale = "Russian";
#else
constexpr const char* kCommaLocale = "ru_RU.UTF-8";
#endif

// Sets the C library's locale for as long as it lives, the previous one given back afterwards.
class LocaleScope {
public:
    // Calling setlocale with a null name only queries. The answer is copied into a string at once
    // because the C library may overwrite its own buffer on the next setlocale, which the
    // constructor body makes.
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        // For a name the system does not know, setlocale returns null and leaves the locale as it
        // was. The constructor does not throw, so the caller has to ask isSet().
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Runs on every way out of the test, including the early returns hidden in QCOMPARE, QVERIFY2
    // and QSKIP, so one row's locale cannot leak into the next. If the set failed, this gives back
    // the locale still in force.
    ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
    // A copy would restore the locale a second time, possibly after another scope had set its own.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool isSet() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

// "1#" followed by `zeros` zeros and then `tail`: a fraction of any length.
QByteArray longFraction(int zeros, const char* tail) {
    // The '#' stands for the decimal separator and the caller has to replace it before parsing.
    // For example, 30 zeros and "5e9" give "1#", thirty zeros and "5e9".
    return "1#" + QByteArray(zeros, '0') + tail;
}

// Each conversion on its own, on texts and values whose conversion is inexact, underflows or overflows.
const std::vector<EntryPointCall>& conversionCalls() {
    // Each entry holds a row name, a call and the error text expected from it, "<no error>" where
    // it must succeed. The list is built once, and the flag tests and the control word tests, data
    // slots included, all read this same object.
    static const std::vector<EntryPointCall> calls = {
        {"parseInteger", [] { parseInteger("-$FFFFFFFF"); }, "<no error>"},
        {"parseInteger, out of range", [] { parseInteger("2147483648"); }, integerMessage("2147483648")},
        {"parseReal, a tenth", [] { parseReal("0,1", ','); }, "<no error>"},
        {"parseReal, 30 digits", [] { parseReal("123456789012345678901234567890", '.'); }, "<no error>"},
        {"parseReal, extended subnormal", [] { parseReal("1e-4950", '.'); }, "<no error>"},
        {"parseReal, below the extended range", [] { parseReal("-1e-5000", ','); }, "<no error>"},
        {"parseReal, beyond the extended range", [] { parseReal("1e5000", ','); }, realMessage("1e5000")},
        {"store, a tenth", [] { storeField(0.1L); }, "<no error>"},
        {"store, below the double range", [] { storeField(1e-400L); }, "<no error>"},
        {"store, beyond the double range", [] { storeField(1e309L); }, kOverflow},
        {"ParseElbowInput",
         [] {
             // One successful call with several inexact steps: 0,1 has no exact binary form,
             // 1e-5000 vanishes to zero in the conversion, and 2,5e-324 lies just above half the
             // smallest subnormal double (about 2,47e-324), so the store rounds it up.
             ElbowInput in;
             ParseElbowInput({"100", "0,1", "1000", "1e-5000", "3", "2,5e-324"}, ',', in);
         },
         "<no error>"},
        {"ParseElbowInput, beyond the double range",
         [] {
             // Five boxes convert before the sixth fails. 1e309 fits the extended type, so the
             // text is accepted and the error comes from the store into the 8-byte field.
             ElbowInput in;
             ParseElbowInput({"100", "0.1", "1000", "90", "1", "1e309"}, '.', in);
         },
         kOverflow},
        {"ParseElbowInput, beyond the extended range",
         [] {
             // 1e5000 is past the largest extended value, about 1.19e4932, so here the conversion
             // itself refuses the text and no store of the angle is reached.
             ElbowInput in;
             ParseElbowInput({"100", "0,1", "1000", "1e5000", "1", "3"}, ',', in);
         },
         realMessage("1e5000")},
    };
    return calls;
}

} // namespace

// Qt Test calls the private slots through the meta-object and pairs them by name: a slot ending in
// _data fills the table, then its partner runs once for each row. Renaming one of a pair without
// the other breaks the link. The tests share no members; each row builds its own inputs, and what
// touches the process, such as the locale or the floating-point traps, is held by scope objects.
class TestParse : public QObject {
    Q_OBJECT

private slots:
    void integerAccepted_data();
    void integerAccepted();
    void integerRejected_data();
    void integerRejected();

    void realAccepted_data();
    void realAccepted();
    void realRejected_data();
    void realRejected();
    void realExtendedValue_data();
    void realExtendedValue();
    void realBeyondDoubleRange_data();
    void realBeyondDoubleRange();

    void storeReal_data();
    void storeReal();
    void storeRealOverflow_data();
    void storeRealOverflow();

    void elbowInputDefaults_data();
    void elbowInputDefaults();
    // Has no _data partner, so it runs once with its texts written in the body.
    void elbowInputForms();
    void elbowInputStopsAtFailingField_data();
    void elbowInputStopsAtFailingField();

    void faultsLeaveNoFlagsAndNeverTrap_data();
    void faultsLeaveNoFlagsAndNeverTrap();
    void callerFlagsKept_data();
    void callerFlagsKept();
    void callerControlWordKept_data();
    void callerControlWordKept();

    void keyFilter_data();
    void keyFilter();
    void separatorFromLocale_data();
    void separatorFromLocale();
};

// ---------------------------------------------------------------------------------------------------------------
// Integer boxes

void TestParse::integerAccepted_data() {
    // The cells of a row are matched to the columns by position, so the order of the << operands
    // below has to follow these declarations.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << QByteArray("100") << 100;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("leading spaces") << QByteArray("   100") << 100;
    QTest::newRow("one leading space") << QByteArray(" 100") << 100;
    QTest::newRow("plus sign") << QByteArray("+100") << 100;
    QTest::newRow("minus sign") << QByteArray("-100") << -100;
    QTest::newRow("spaces before sign") << QByteArray("  -5") << -5;
    // Read as octal, this would give 8.
    QTest::newRow("leading zeros are not octal") << QByteArray("0010") << 10;
    // An octal reading would stop here, since 8 is not an octal digit.
    QTest::newRow("leading zeros, 08") << QByteArray("08") << 8;
    // Eleven zeros in front of the ten digits of the limit: the range is judged by the value, not
    // by the length of the text.
    QTest::newRow("many leading zeros at the limit") << QByteArray("000000000002147483647") << INT_MAX;
    QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
    // The magnitude 2147483648 is valid only with the minus sign; without it the same digits are
    // refused in integerRejected_data().
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
    QTest::newRow("dollar 64") << QByteArray("$64") << 100;
    QTest::newRow("0x64") << QByteArray("0x64") << 100;
    QTest::newRow("0X64") << QByteArray("0X64") << 100;
    // The x works as a prefix on its own, without the zero in front.
    QTest::newRow("x64") << QByteArray("x64") << 100;
    QTest::newRow("X64") << QByteArray("X64") << 100;
    QTest::newRow("hex letters lower case") << QByteArray("$abcdef") << 0xabcdef;
    QTest::newRow("hex letters upper case") << QByteArray("0XABCDEF") << 0xabcdef;
    QTest::newRow("hex letters mixed case") << QByteArray("x1fA") << 0x1fa;
    QTest::newRow("space then hex") << QByteArray(" $10") << 16;
    QTest::newRow("minus hex") << QByteArray("-$10") << -16;
    QTest::newRow("plus hex") << QByteArray("+0x10") << 16;
    QTest::newRow("space, minus, hex") << QByteArray("  -0x10") << -16;
    // Eight hexadecimal digits fill all 32 bits and are taken as a two's complement pattern, so
    // $FFFFFFFF is -1 and not 4294967295. Decimal texts get no such wrap: 2147483648 is already
    // refused.
    QTest::newRow("hex all ones is -1") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("0x all ones is -1") << QByteArray("0xffffffff") << -1;
    // The pattern is read first, giving -1, and the sign is applied to that, giving 1.
    QTest::newRow("minus all ones is 1") << QByteArray("-$FFFFFFFF") << 1;
    QTest::newRow("hex top bit") << QByteArray("$80000000") << INT_MIN;
    QTest::newRow("hex largest positive") << QByteArray("$7FFFFFFF") << INT_MAX;
    QTest::newRow("hex leading zeros are not significant") << QByteArray("$0000000064") << 100;
    // Sixteen digits pass because only those from the first non-zero one count, here eight.
    // $100000000 has nine that count and is refused.
    QTest::newRow("hex 16 digits, 8 significant") << QByteArray("$00000000FFFFFFFF") << -1;
    QTest::newRow("hex zero") << QByteArray("0x0") << 0;
}

void TestParse::integerAccepted() {
    QFETCH(QByteArray, text);
    QFETCH(int, expected);

    std::int32_t value = 0;
    const auto error = calcErrorOf([&] { value = parseInteger(text.toStdString()); });
    // The error is compared before the value, so a text wrongly refused shows its message instead
    // of a puzzling difference from the initial 0.
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QCOMPARE(value, expected);
}

void TestParse::integerRejected_data() {
    // No column for the message: integerMessage() derives it from the text.
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("sign only, plus") << QByteArray("+");
    QTest::newRow("sign only, minus") << QByteArray("-");
    QTest::newRow("prefix only, dollar") << QByteArray("$");
    QTest::newRow("prefix only, 0x") << QByteArray("0x");
    QTest::newRow("prefix only, X") << QByteArray("X");
    QTest::newRow("sign and prefix only") << QByteArray("-$");
    // Leading spaces are skipped but trailing ones are not. The real boxes differ: there "100 " is
    // accepted.
    QTest::newRow("trailing space") << QByteArray("100 ");
    QTest::newRow("hex with trailing space") << QByteArray("$64 ");
    QTest::newRow("space as digit group") << QByteArray("1 000");
    QTest::newRow("decimal comma") << QByteArray("2,5");
    QTest::newRow("decimal point") << QByteArray("2.5");
    QTest::newRow("exponent") << QByteArray("1e3");
    // Only the space character may lead. Skipping white space in general, as the C library's
    // number functions do, would let this row and the next through.
    QTest::newRow("leading tab") << QByteArray("\t100");
    QTest::newRow("leading new line") << QByteArray("\n100");
    QTest::newRow("space between sign and digits") << QByteArray("- 1");
    QTest::newRow("two signs") << QByteArray("+-1");
    QTest::newRow("double minus") << QByteArray("--1");
    QTest::newRow("sign after prefix") << QByteArray("$-1");
    QTest::newRow("space after prefix") << QByteArray("$ 1");
    QTest::newRow("letter after digits") << QByteArray("12a");
    QTest::newRow("hex digit out of range") << QByteArray("$1G");
    QTest::newRow("hex letters without prefix") << QByteArray("FF");
    // After the 0 the text goes on as decimal, and b is no decimal digit.
    QTest::newRow("binary prefix") << QByteArray("0b1");
    // One above the largest value; the row for -2147483649 is one below the smallest. Together
    // with the accepted limits they pin both ends of the range.
    QTest::newRow("above the largest") << QByteArray("2147483648");
    QTest::newRow("plus above the largest") << QByteArray("+2147483648");
    QTest::newRow("below the smallest") << QByteArray("-2147483649");
    // This number exceeds even an unsigned 64-bit integer, whose largest value is
    // 18446744073709551615, so a range check made only after summing all digits in 64 bits would
    // see a wrapped value.
    QTest::newRow("far above the range") << QByteArray("99999999999999999999");
    QTest::newRow("hex with 9 significant digits") << QByteArray("$100000000");
    QTest::newRow("0x with 9 significant digits") << QByteArray("0x123456789");
    QTest::newRow("cyrillic letter") << QByteArray("100ж");
    // These are digits to Unicode but not ASCII digits. The message has to give their bytes back
    // unchanged.
    QTest::newRow("full-width digits") << QByteArray("１００");
}

void TestParse::integerRejected() {
    QFETCH(QByteArray, text);

    // The returned number is dropped; only the error matters.
    const auto error = calcErrorOf([&] { parseInteger(text.toStdString()); });
    QCOMPARE(bytes(error), integerMessage(text));
}

// ---------------------------------------------------------------------------------------------------------------
// Real boxes

void TestParse::realAccepted_data() {
    // Rows are written once, with '#' for the separator, and the loop below enters each of them
    // for the comma and for the full stop.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("ulps"); // 0: exactly this double; otherwise the allowed distance

    for (const char sep : {',', '.'}) {
        // Returns a pointer because a deduced lambda return type would drop the reference newRow
        // gives, and the row has to be filled in place. The suffix keeps the row names of the two
        // passes apart.
        const auto row = [sep](const char* name) {
            return &QTest::newRow(QByteArray(name).append(sep == ',' ? " (comma)" : " (full stop)").constData());
        };
        // The deduced return type is a value, so the caller gets its own byte array and not a
        // reference into the temporary that replace() worked on.
        const auto t = [sep](const char* text) { return QByteArray(text).replace('#', sep); };

        *row("integer") << t("90") << sep << 90.0 << 0;
        *row("one") << t("1") << sep << 1.0 << 0;
        *row("fraction") << t("2#5") << sep << 2.5 << 0;
        *row("plus sign") << t("+2#5") << sep << 2.5 << 0;
        *row("minus sign") << t("-2#5") << sep << -2.5 << 0;
        *row("leading and trailing spaces") << t("  1#5  ") << sep << 1.5 << 0;
        *row("leading space") << t(" 100") << sep << 100.0 << 0;
        *row("trailing space") << t("100 ") << sep << 100.0 << 0;
        *row("separator first") << t("#5") << sep << 0.5 << 0;
        *row("separator last") << t("5#") << sep << 5.0 << 0;
        *row("separator alone") << t("#") << sep << 0.0 << 0;
        *row("plus and separator") << t("+#") << sep << 0.0 << 0;
        *row("minus and separator") << t("-#") << sep << 0.0 << 0;
        *row("separator alone with spaces") << t(" # ") << sep << 0.0 << 0;
        *row("exponent") << t("1e3") << sep << 1000.0 << 0;
        *row("upper-case exponent") << t("1E3") << sep << 1000.0 << 0;
        *row("exponent with plus") << t("1e+03") << sep << 1000.0 << 0;
        *row("negative exponent") << t("25e-1") << sep << 2.5 << 0;
        *row("fraction and exponent") << t("1#5e1") << sep << 15.0 << 0;
        *row("exponent without digits") << t("7e") << sep << 7.0 << 0;
        *row("exponent sign without digits") << t("7e-") << sep << 7.0 << 0;
        *row("exponent plus without digits") << t("7E+") << sep << 7.0 << 0;
        *row("separator and empty exponent") << t("#e") << sep << 0.0 << 0;
        *row("separator then exponent") << t("5#e1") << sep << 50.0 << 0;
        *row("exponent then trailing spaces") << t("1e3   ") << sep << 1000.0 << 0;
        *row("leading zeros") << t("007#250") << sep << 7.25 << 0;
        *row("a tenth") << t("0#1") << sep << 0.1 << 1;
        *row("a thousandth") << t("1e-3") << sep << 0.001 << 1;
        *row("many digits") << t("123456789012345678901234567890") << sep << 1.2345678901234568e29 << 1;
        *row("many fraction digits") << t("0#000000000000000000000000000001") << sep << 1e-30 << 1;
        *row("largest double") << t("1#7976931348623157e308") << sep << DBL_MAX << 0;
        *row("rounds down to the largest double") << t("1#7976931348623158e308") << sep << DBL_MAX << 0;
        *row("smallest normal double") << t("2#2250738585072014e-308") << sep << DBL_MIN << 0;
        *row("subnormal") << t("1e-310") << sep << 1e-310 << 0;
        *row("smallest subnormal") << t("4#9406564584124654e-324") << sep << std::numeric_limits<double>::denorm_min()
                                   << 0;
        *row("rounds up to the smallest subnormal")
            << t("3e-324") << sep << std::numeric_limits<double>::denorm_min() << 0;
        *row("rounds down to zero") << t("2e-324") << sep << 0.0 << 0;
        *row("far below double range") << t("1e-400") << sep << 0.0 << 0;
        *row("negative far below double range") << t("-1e-400") << sep << 0.0 << 0;

        // More significant digits than a 64-bit integer holds: the value is still the nearest one.
        *row("20 nines after the separator") << t("0#99999999999999999999") << sep << 1.0 << 0;
        *row("20 nines") << t("99999999999999999999") << sep << 1e20 << 0;
        *row("2^64 + 1") << t("18446744073709551617") << sep << 0x1p64 << 0;
        *row("2^64 + 1 after the separator") << t("0#18446744073709551617") << sep << 0x1.79ca10c924223p-3 << 0;
        *row("20 digits and a negative exponent") << t("99999999999999999999e-20") << sep << 1.0 << 0;
        *row("23 digits and a negative exponent")
            << t("12345678901234567890123e-3") << sep << 0x1.56a95319d63e1p+63 << 0;
        // Formed in extended precision, then rounded again when stored: the extended value is the half way point
        // between two doubles, which goes to the even one, although the text lies above it.
        *row("rounded twice, above the half between 1 and its successor")
            << t("1#00000000000000011102230246251565404236316680908203125001") << sep << 1.0 << 0;
        *row("rounded twice, above half the smallest subnormal")
            << t("2#4703282292062327208828439643411068618253e-324") << sep << 0.0 << 0;
        *row("just above half the smallest subnormal")
            << t("2#4703282292062328e-324") << sep << std::numeric_limits<double>::denorm_min() << 0;
        *row("just below half the smallest subnormal") << t("2#4703282292062327e-324") << sep << 0.0 << 0;

        // Below the extended range: zero, without an error.
        *row("below the extended range") << t("1e-5000") << sep << 0.0 << 0;
        *row("negative below the extended range") << t("-1e-5000") << sep << 0.0 << 0;
        *row("five-digit negative exponent") << t("1#5e-99999") << sep << 0.0 << 0;
        *row("extended subnormal") << t("1e-4950") << sep << 0.0 << 0;
        *row("rounds to the smallest extended subnormal") << t("3e-4951") << sep << 0.0 << 0;
        *row("below half the smallest extended subnormal") << t("1e-4951") << sep << 0.0 << 0;
        *row("zero with a five-digit exponent") << t("0e99999") << sep << 0.0 << 0;
    }
}

void TestParse::realAccepted() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(double, expected);
    QFETCH(int, ulps);

    // No row expects -12345, so a conversion that never assigned its result cannot pass by chance.
    double stored = -12345.0;
    // Two roundings take place: text to extended, then extended to double. The expected column is
    // the outcome of both, which is why 2e-324, less than half the smallest subnormal, is expected
    // as zero.
    const auto error = calcErrorOf([&] { stored = storeField(parseReal(text.toStdString(), separator)); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    if (ulps == 0) {
        // == rather than bits: "-#" may give either zero.
        QVERIFY2(stored == expected, (hexFloat(stored) + " != " + hexFloat(expected)).constData());
    } else {
        // Rows with a tolerance allow the neighbouring double, as a value rounded twice may end
        // one step away from the compiler's own rounding of the literal. All such rows are
        // positive, as ulpDistance() needs.
        QVERIFY2(ulpDistance(stored, expected) <= std::uint64_t(ulps),
                 (hexFloat(stored) + " vs " + hexFloat(expected)).constData());
    }
}

void TestParse::realRejected_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");

    // As in realAccepted_data(), each text is entered once per separator, here with a second
    // placeholder for the character that is not the separator.
    for (const char sep : {',', '.'}) {
        const char other = sep == ',' ? '.' : ',';
        const auto row = [sep](const char* name) {
            return &QTest::newRow(QByteArray(name).append(sep == ',' ? " (comma)" : " (full stop)").constData());
        };
        // With the comma as separator "1~000#5" becomes "1.000,5", with the full stop "1,000.5".
        // Both are refused: digit grouping is not part of the grammar.
        const auto t = [sep, other](const char* text) {
            return QByteArray(text).replace('#', sep).replace('~', other);
        };

        *row("empty") << t("") << sep;
        *row("spaces only") << t("   ") << sep;
        *row("sign only") << t("-") << sep;
        *row("plus only") << t("+") << sep;
        *row("the other separator") << t("2~5") << sep;
        *row("the other separator alone") << t("~") << sep;
        *row("grouping with the other separator") << t("1~000#5") << sep;
        *row("space as digit group") << t("1 000") << sep;
        *row("two separators") << t("1#5#") << sep;
        *row("separator twice") << t("##") << sep;
        *row("exponent without mantissa") << t("e5") << sep;
        *row("sign and exponent without mantissa") << t("+e5") << sep;
        *row("separator in exponent") << t("1e5#5") << sep;
        *row("two exponents") << t("1e5e5") << sep;
        *row("two exponent signs") << t("1e+-5") << sep;
        *row("space before exponent") << t("1 e5") << sep;
        *row("space inside exponent") << t("1e 5") << sep;
        *row("space between sign and digits") << t("- 1") << sep;
        *row("two signs") << t("+-1") << sep;
        *row("text after trailing space") << t("1 x") << sep;
        *row("digit after trailing space") << t("1 5") << sep;
        *row("leading tab") << t("\t1") << sep;
        *row("trailing tab") << t("1\t") << sep;
        *row("trailing new line") << t("1\n") << sep;
        *row("hex dollar") << t("$10") << sep;
        *row("hex 0x") << t("0x10") << sep;
        *row("infinity") << t("inf") << sep;
        *row("not a number") << t("nan") << sep;
        *row("cyrillic letter") << t("1ж") << sep;
        *row("beyond extended range") << t("1#2e4932") << sep;
        *row("negative beyond extended range") << t("-1#2e4932") << sep;
        *row("just beyond the largest extended") << t("1#19e4932") << sep;
        *row("far beyond extended range") << t("1e5000") << sep;
        *row("exponent too long for any integer") << t("1e99999999999999999999") << sep;
        *row("4933 integer digits, 2e4932") << t(("2" + QByteArray(4932, '0')).constData()) << sep;
        *row("long fraction, long exponent") << longFraction(30, "5e99999999999999999999").replace('#', sep) << sep;
    }
}

void TestParse::realRejected() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);

    // No store is involved, so numbers that are too large must fail in the conversion itself.
    // 1,2e4932 does, as the largest extended value is about 1,19e4932, and it gets the same
    // message as a malformed text.
    const auto error = calcErrorOf([&] { parseReal(text.toStdString(), separator); });
    QCOMPARE(bytes(error), realMessage(text));
}

void TestParse::realExtendedValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    // The expected values assume the 80-bit extended format with a 64-bit significand. A long
    // double of another size would round many of these texts differently.
    QTest::addColumn<long double>("expected");
    QTest::addColumn<bool>("commaLocale"); // run under a C library locale whose decimal separator is the comma

    // 1 + 2^-64, the half between 1 and the next extended value, written out in full.
    const char* const halfAboveOne = "0000000000000000000542101086242752217003726400434970855712890625";
    // Every text is entered four times: two C library locales by two separators. The result must
    // depend on the separator passed in and never on the locale.
    for (const bool commaLocale : {false, true})
        for (const char sep : {',', '.'}) {
            const auto row = [sep, commaLocale](const char* name) {
                return &QTest::newRow(QByteArray(name)
                                          .append(sep == ',' ? " (comma)" : " (full stop)")
                                          .append(commaLocale ? ", comma locale" : "")
                                          .constData());
            };
            // Takes the array by value and edits that copy, so the longer texts assembled below
            // can be passed directly.
            const auto t = [sep](QByteArray text) { return text.replace('#', sep); };
            // Captures by reference, which is sound because it is called only within the same pass
            // of the loop that owns row, t, sep and commaLocale.
            const auto add = [&](const char* name, const QByteArray& text, long double expected) {
                *row(name) << t(text) << sep << expected << commaLocale;
            };

            // The text is 1 - 1e-20. Extended values just below 1 are 2^-64, about 5.4e-20, apart,
            // so 1 is the nearest.
            add("20 nines after the separator", "0#99999999999999999999", 1.0L);
            // Near 1e20 extended values are 8 apart, and 1e20 is one of them, only 1 away from the
            // text.
            add("20 nines", "99999999999999999999", 1e20L);
            // Above 2^64 the step is 2, so the text lies exactly half way between 2^64 and 2^64 +
            // 2 and goes to the even one, 2^64.
            add("2^64 + 1", "18446744073709551617", 0x1p64L);
            add("2^64 + 1 after the separator", "0#18446744073709551617", 0xBCE5086492111AEBp-66L);
            // The text is 12345678901234567890.123. Between 2^63 and 2^64 extended values are
            // whole numbers, so the .123 is rounded off and the expected constant is exactly
            // 12345678901234567890.
            add("23 digits and a negative exponent", "12345678901234567890123e-3", 0x55AA54C6758F8569p1L);
            // The extended type holds 1 + 2^-53 exactly, and the last digits of the text are far
            // too small to move it. That value is the tie which the store in realAccepted() then
            // sends to 1.
            add("above the half between 1 and its successor",
                "1#00000000000000011102230246251565404236316680908203125001", 1.0L + 0x1p-53L);
            add("above half the smallest subnormal", "2#4703282292062327208828439643411068618253e-324", 0x1p-1075L);
            // Below the smallest normal extended value, about 3.36e-4932, the step stays fixed at
            // 2^-16445, so fewer than 64 significant bits are left.
            add("below the smallest normal extended", "1#2e-4932", 0x16D7C4ABC4BECE5Dp-16444L);
            // The smallest extended subnormal is about 3.65e-4951. The text is 2.74 times that and
            // rounds to 3 of them.
            add("extended subnormal", "1e-4950", 3 * std::numeric_limits<long double>::denorm_min());
            // About 0.82 of the smallest subnormal, so it rounds up to one; 1e-4951 in the next
            // row is about 0.27 of it and rounds to zero.
            add("rounds to the smallest extended subnormal", "3e-4951", std::numeric_limits<long double>::denorm_min());
            add("below half the smallest extended subnormal", "1e-4951", 0.0L);
            add("below the extended range", "1e-5000", 0.0L);
            // The comparison uses ==, which treats both zeros as equal, so the sign of the zero is
            // not tested here.
            add("negative below the extended range", "-1e-5000", 0.0L);

            // Texts longer than the digits the conversion keeps: what lies past them still decides the rounding.
            add("the half above 1 exactly", QByteArray("1#") + halfAboveOne, 1.0L);
            // The zeros add nothing to the value, so it is still a tie and goes to the even
            // neighbour, 1.
            add("the half above 1, then zeros", QByteArray("1#") + halfAboveOne + QByteArray(13000, '0'), 1.0L);
            // The single 1 after 13,000 zeros puts the text above the half way point, so it has to
            // go up to the next extended value, 1 + 2^-63. Cutting the text short without noting
            // that something non-zero was dropped would give 1.
            add("the half above 1, then a 1 far behind", QByteArray("1#") + halfAboveOne + QByteArray(13000, '0') + "1",
                1.0L + 0x1p-63L);
            // The digits alone stand for 1.5e-20001 and the power alone for 10^20001, both outside
            // the extended range. Only their combination, 1.5, is inside, so the range can be
            // judged only after the two are joined.
            add("20,000 zeros after the separator, then 15, times 10^20001", "0#" + QByteArray(20000, '0') + "15e20001",
                1.5L);
            add("20,000 zeros after the separator, then 1", "0#" + QByteArray(20000, '0') + "1", 0.0L);
            // The reverse case: an integer part far beyond the range, brought back by the exponent
            // to 1.111...
            add("20,000 digits", QByteArray(20000, '1') + "e-19999", 1.1111111111111111111L);
            // The exponent has 20 digits and fits no 64-bit integer, yet with a zero mantissa it
            // must not matter.
            add("exponent too long for any integer, zero mantissa", "0#000e-99999999999999999999", 0.0L);
            add("exponent too long for any integer, below the range", "1e-99999999999999999999", 0.0L);
            // With a positive exponent the same shape is refused in realRejected_data(); a
            // negative one only leads to zero.
            add("long fraction, long exponent", longFraction(30, "5e-99999999999999999999"), 0.0L);
        }
}

// The conversion itself, before any store: the extended value nearest to the text, whatever the locale of the C
// library says the decimal separator is.
void TestParse::realExtendedValue() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(long double, expected);
    QFETCH(bool, commaLocale);

    // The "C" rows set their locale too, so the result does not hang on what was in force before.
    // The object lives to the end of the function and therefore covers the conversion below.
    LocaleScope locale(commaLocale ? kCommaLocale : "C");
    if (!locale.isSet())
        QSKIP("the comma locale is not installed");
    // Makes sure the locale really changed the decimal separator; otherwise a comma row would pass
    // without testing anything.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(commaLocale ? "," : "."));

    long double value = -12345.0L;
    // The value is not passed through storeField(), as rounding to double would hide an error in
    // the last eleven bits of the extended result.
    const auto error = calcErrorOf([&] { value = parseReal(text.toStdString(), separator); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY2(value == expected, (hexFloat(value) + " != " + hexFloat(expected)).constData());
}

// All values lie between the largest double, about 1.798e308, and the largest extended value,
// about 1.1897e4932. The rows 1,8e308 and 1,18e4932 sit close to the two ends.
void TestParse::realBeyondDoubleRange_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<long double>("approx");

    QTest::newRow("1e309") << QByteArray("1e309") << ',' << 1e309L;
    QTest::newRow("-1e309") << QByteArray("-1e309") << '.' << -1e309L;
    QTest::newRow("1,8e308") << QByteArray("1,8e308") << ',' << 1.8e308L;
    QTest::newRow("1e4932") << QByteArray("1e4932") << '.' << 1e4932L;
    QTest::newRow("1,18e4932") << QByteArray("1,18e4932") << ',' << 1.18e4932L;
}

// Within the extended range the text converts; only the store into an 8-byte field fails.
void TestParse::realBeyondDoubleRange() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(long double, approx);

    long double value = 0;
    const auto parseError = calcErrorOf([&] { value = parseReal(text.toStdString(), separator); });
    QCOMPARE(bytes(parseError), QByteArray("<no error>"));
    QVERIFY(std::isfinite(value));
    // The error is taken as a ratio because an absolute difference at 1e4932 would be enormous.
    // The limit of 1e-15 is wide next to the extended precision of about 1e-19: this test is about
    // range, and realExtendedValue() checks exact values.
    QVERIFY2(std::fabs(value / approx - 1) < 1e-15L, QByteArray::number(double(value / approx - 1)).constData());

    // Stores the very value just accepted, which shows that the overflow belongs to the store and
    // not to the text.
    const auto storeError = calcErrorOf([&] { storeField(value); });
    QCOMPARE(bytes(storeError), QByteArray(kOverflow));
}

// ---------------------------------------------------------------------------------------------------------------
// Store of an extended value into an 8-byte field

void TestParse::storeReal_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<double>("expected");

    const long double dblMax = DBL_MAX;
    // Held as long double so that the fractions of it below are formed exactly. In double
    // arithmetic 0.75 times the smallest subnormal would be rounded before the store ever saw it.
    const long double denormMin = std::numeric_limits<double>::denorm_min();

    QTest::newRow("exact") << 2.5L << 2.5;
    QTest::newRow("negative exact") << -1050.0L << -1050.0;
    QTest::newRow("zero") << 0.0L << 0.0;
    // 1 + 2^-53 is half way between 1 and the next double, 1 + 2^-52. The last bit of 1 is even,
    // so the tie goes down.
    QTest::newRow("half way rounds to even, down") << (1.0L + std::ldexp(1.0L, -53)) << 1.0;
    // One extended step, 2^-63, above the half is enough to round up to 1 + 2^-52.
    QTest::newRow("above half way rounds up")
        << (1.0L + std::ldexp(1.0L, -53) + std::ldexp(1.0L, -63)) << 1.0 + std::ldexp(1.0, -52);
    QTest::newRow("below half way rounds down") << (1.0L + std::ldexp(1.0L, -53) - std::ldexp(1.0L, -63)) << 1.0;
    // This tie lies between 1 + 2^-52, which is odd, and 1 + 2^-51, which is even, so it goes up.
    // Together with the first tie it tells rounding to even from always rounding down.
    QTest::newRow("half way rounds to even, up") << (1.0L + 3 * std::ldexp(1.0L, -53)) << 1.0 + std::ldexp(1.0, -51);
    QTest::newRow("largest double") << dblMax << DBL_MAX;
    QTest::newRow("negative largest double") << -dblMax << -DBL_MAX;
    // One extended step above DBL_MAX is much less than half a double step, so it rounds back to
    // DBL_MAX and must not count as an overflow.
    QTest::newRow("just above the largest double rounds to it") << std::nextafter(dblMax, 2 * dblMax) << DBL_MAX;
    QTest::newRow("smallest normal") << static_cast<long double>(DBL_MIN) << DBL_MIN;
    QTest::newRow("three quarters of the smallest subnormal")
        << 0.75L * denormMin << std::numeric_limits<double>::denorm_min();
    // A tie between zero and the smallest subnormal; zero is the even one.
    QTest::newRow("half the smallest subnormal rounds to zero") << 0.5L * denormMin << 0.0;
    QTest::newRow("quarter of the smallest subnormal") << 0.25L * denormMin << 0.0;
    QTest::newRow("far below double range") << 1e-400L << 0.0;
    QTest::newRow("smallest extended") << std::numeric_limits<long double>::denorm_min() << 0.0;
}

void TestParse::storeReal() {
    QFETCH(long double, value);
    QFETCH(double, expected);

    double stored = -12345.0;
    // An underflow is no error: the far too small values come back as zero with "<no error>".
    const auto error = calcErrorOf([&] { stored = storeField(value); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY2(stored == expected, (hexFloat(stored) + " != " + hexFloat(expected)).constData());
}

void TestParse::storeRealOverflow_data() {
    QTest::addColumn<long double>("value");

    const long double dblMax = DBL_MAX;
    QTest::newRow("1e309") << 1e309L;
    QTest::newRow("-1e309") << -1e309L;
    // Doubles next to DBL_MAX are 2^971 apart, so 2^970 is half a step. The tie would go to the
    // even neighbour, 2^1024, which no double can hold, and that makes it the smallest positive
    // overflow.
    QTest::newRow("half an ulp above the largest double rounds away") << dblMax + std::ldexp(1.0L, 970);
    QTest::newRow("negative half an ulp beyond") << -(dblMax + std::ldexp(1.0L, 970));
    QTest::newRow("twice the largest double") << 2 * dblMax;
    // The largest magnitude a store can be given as a finite value.
    QTest::newRow("largest extended") << std::numeric_limits<long double>::max();
    QTest::newRow("negative largest extended") << -std::numeric_limits<long double>::max();
}

void TestParse::storeRealOverflow() {
    QFETCH(long double, value);

    const auto error = calcErrorOf([&] { storeField(value); });
    QCOMPARE(bytes(error), QByteArray(kOverflow));
}

// ---------------------------------------------------------------------------------------------------------------
// The six boxes

void TestParse::elbowInputDefaults_data() {
    QTest::addColumn<char>("separator");
    QTest::newRow("comma") << ',';
    QTest::newRow("full stop") << '.';
}

void TestParse::elbowInputDefaults() {
    QFETCH(char, separator);

    ElbowInput in = sentinelInput();
    // The same six texts have to convert under both separators, which holds only as long as none
    // of them contains a separator.
    const auto error = calcErrorOf([&] { ParseElbowInput(kDefaultElbowTexts, separator, in); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QCOMPARE(in.DiameterMm, 100);
    // The real fields are compared with == inside QVERIFY because QCOMPARE on doubles allows a
    // small relative difference.
    QVERIFY(in.WallThicknessMm == 1.0);
    QCOMPARE(in.BendRadiusMm, 1000);
    QVERIFY(in.BendAngleDeg == 90.0);
    QCOMPARE(in.FullSegmentCount, 1);
    QVERIFY(in.CutAllowanceMm == 3.0);
}

// Each box goes through its own grammar: the integer boxes take hexadecimal, the real boxes exponents and spaces.
void TestParse::elbowInputForms() {
    // In order: $64 is 100, " 1,50 " is 1.5 with spaces on both sides allowed, 0x3E8 is 1000, 1e3
    // is 1000, -0X1 is -1, and a lone separator is 0.
    const ElbowTexts texts{" $64", " 1,50 ", "0x3E8", "1e3", "-0X1", ","};
    ElbowInput in = sentinelInput();
    const auto error = calcErrorOf([&] { ParseElbowInput(texts, ',', in); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QCOMPARE(in.DiameterMm, 100);
    QVERIFY(in.WallThicknessMm == 1.5);
    QCOMPARE(in.BendRadiusMm, 1000);
    // An angle of 1000 degrees, like the segment count of -1 below, passes: the conversion checks
    // the form of a text and the range of its type, not whether the elbow makes sense.
    QVERIFY(in.BendAngleDeg == 1000.0);
    QCOMPARE(in.FullSegmentCount, -1);
    QVERIFY(in.CutAllowanceMm == 0.0);
}

void TestParse::elbowInputStopsAtFailingField_data() {
    QTest::addColumn<int>("field"); // index of the box holding `text`; the others hold the default texts
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("diameter abc") << 0 << QByteArray("abc") << ',' << integerMessage("abc");
    QTest::newRow("diameter empty") << 0 << QByteArray("") << ',' << integerMessage("");
    // The comma is the current separator, yet an integer box has no use for one.
    QTest::newRow("diameter 2,5") << 0 << QByteArray("2,5") << ',' << integerMessage("2,5");
    QTest::newRow("diameter trailing space") << 0 << QByteArray("100 ") << ',' << integerMessage("100 ");
    QTest::newRow("diameter 1e3") << 0 << QByteArray("1e3") << '.' << integerMessage("1e3");
    QTest::newRow("thickness empty") << 1 << QByteArray("") << ',' << realMessage("");
    QTest::newRow("thickness pasted full stop") << 1 << QByteArray("2.5") << ',' << realMessage("2.5");
    QTest::newRow("thickness pasted comma") << 1 << QByteArray("2,5") << '.' << realMessage("2,5");
    // Compare with the next row: 1e309 is a readable number that does not fit the field, so it
    // gives the overflow message, while 1e5000 is refused as text.
    QTest::newRow("thickness overflow") << 1 << QByteArray("1e309") << ',' << QByteArray(kOverflow);
    QTest::newRow("thickness beyond extended") << 1 << QByteArray("1e5000") << ',' << realMessage("1e5000");
    QTest::newRow("radius digit group") << 2 << QByteArray("1 000") << ',' << integerMessage("1 000");
    QTest::newRow("radius 9 hex digits") << 2 << QByteArray("$100000000") << ',' << integerMessage("$100000000");
    QTest::newRow("angle abc") << 3 << QByteArray("abc") << ',' << realMessage("abc");
    QTest::newRow("angle overflow") << 3 << QByteArray("-2e308") << '.' << QByteArray(kOverflow);
    // The same text is a valid zero in a real box, as elbowInputForms() shows.
    QTest::newRow("segments separator") << 4 << QByteArray(",") << ',' << integerMessage(",");
    QTest::newRow("segments beyond range") << 4 << QByteArray("2147483648") << ',' << integerMessage("2147483648");
    // An emptied box is an error, not a zero.
    QTest::newRow("allowance deleted") << 5 << QByteArray("") << ',' << realMessage("");
    QTest::newRow("allowance overflow") << 5 << QByteArray("1,5e400") << ',' << QByteArray(kOverflow);
}

// The fields before the failing box hold their new values; the failing one and those after it keep the old ones.
void TestParse::elbowInputStopsAtFailingField() {
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(QByteArray, message);

    // Works on a copy, so the shared default texts stay as they are for the other rows.
    ElbowTexts texts = kDefaultElbowTexts;
    texts[std::size_t(field)] = text.toStdString();
    // Kept unchanged beside the working copy, because the expected record is partly made of the
    // old values.
    const ElbowInput old = sentinelInput();
    ElbowInput in = old;
    const auto error = calcErrorOf([&] { ParseElbowInput(texts, separator, in); });
    QCOMPARE(bytes(error), message);

    // An empty list means that no field differs from the expected record. With the failing box at
    // index 2, diameter and wall thickness must be new and everything from the bend radius on must
    // be old.
    QCOMPARE(changedFields(defaultsBefore(field, old), in), QStringList());
}

// ---------------------------------------------------------------------------------------------------------------
// Floating-point environment

void TestParse::faultsLeaveNoFlagsAndNeverTrap_data() {
    // Only the wall thickness varies; the other five texts are valid, so the fault can come from
    // nowhere else.
    QTest::addColumn<QByteArray>("thickness");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("overflow on store") << QByteArray("1e309") << QByteArray(kOverflow);
    QTest::newRow("negative overflow on store") << QByteArray("-1e4000") << QByteArray(kOverflow);
    QTest::newRow("beyond extended range") << QByteArray("1,2e4932") << realMessage("1,2e4932");
    QTest::newRow("huge exponent") << QByteArray("9e99999999999") << realMessage("9e99999999999");
}

void TestParse::faultsLeaveNoFlagsAndNeverTrap() {
    QFETCH(QByteArray, thickness);
    QFETCH(QByteArray, message);

    const ElbowTexts texts{"100", thickness.toStdString(), "1000", "90", "1", "3"};

    // Flags: a fault is reported as an error, not left behind in the status word.
    {
        ElbowInput in;
        // Cleared first, so that whatever is found after the call was raised by the call.
        std::feclearexcept(FE_ALL_EXCEPT);
        const auto error = calcErrorOf([&] { ParseElbowInput(texts, ',', in); });
        // Read straight away and kept, since the comparisons that follow may do floating-point
        // work of their own.
        const int flags = std::fetestexcept(FE_ALL_EXCEPT);
        QCOMPARE(bytes(error), message);
        QCOMPARE(flags, 0);
    }
    // Traps: with the exceptions unmasked the fault still arrives as CalcError.
    {
        ElbowInput in;
        // Declared outside the inner block so that the results outlive the traps. The comparisons
        // then run with the traps gone, where an inexact operation inside Qt cannot stop the
        // process.
        std::optional<std::string> error;
        std::optional<std::string> storeError;
        {
            // Unmasked exceptions would normally end the process at the faulting instruction, so
            // reaching the comparisons at all is part of the test.
            TrapScope traps;
            error = calcErrorOf([&] { ParseElbowInput(texts, ',', in); });
            // The store is also tried alone, as in the rows beyond the extended range the
            // six-field conversion fails before it gets to store the thickness.
            storeError = calcErrorOf([] { storeField(1e309L); });
        }
        QCOMPARE(bytes(error), message);
        QCOMPARE(bytes(storeError), QByteArray(kOverflow));
    }
}

void TestParse::callerFlagsKept_data() {
    // Has to be given the same list as callerFlagsKept(), since the rows made here stand for the
    // entries checked there.
    addCallerFlagRows(conversionCalls());
}

void TestParse::callerFlagsKept() {
    checkCallerFlagsKept(conversionCalls());
}

void TestParse::callerControlWordKept_data() {
    // The rows come from the same calls as for the flags, so a conversion added to
    // conversionCalls() is covered by both tests at once.
    addCallerControlWordRows(conversionCalls());
}

void TestParse::callerControlWordKept() {
    checkCallerControlWordKept(conversionCalls());
}

// ---------------------------------------------------------------------------------------------------------------
// Key filter and separator

void TestParse::keyFilter_data() {
    // Keys are held as uint in the table and turned into char32_t only for the call.
    QTest::addColumn<uint>("typed");
    QTest::addColumn<char>("separator");
    QTest::addColumn<uint>("expected");

    // Either of the two characters comes out as the current separator, so the decimal key works
    // whatever the keyboard layout sends.
    QTest::newRow("full stop, comma system") << uint('.') << ',' << uint(',');
    QTest::newRow("comma, comma system") << uint(',') << ',' << uint(',');
    QTest::newRow("comma, full stop system") << uint(',') << '.' << uint('.');
    QTest::newRow("full stop, full stop system") << uint('.') << '.' << uint('.');
    QTest::newRow("digit") << uint('5') << ',' << uint('5');
    QTest::newRow("minus") << uint('-') << ',' << uint('-');
    QTest::newRow("exponent letter") << uint('e') << '.' << uint('e');
    QTest::newRow("space") << uint(' ') << ',' << uint(' ');
    QTest::newRow("backspace") << uint('\b') << ',' << uint('\b');
    QTest::newRow("semicolon") << uint(';') << ',' << uint(';');
    // Code points beyond one byte must come back whole; a filter that narrowed them to char would
    // change them.
    QTest::newRow("cyrillic letter") << uint(U'ю') << ',' << uint(U'ю');
    // On a Russian layout this letter shares a key with the full stop. The filter goes by the
    // character typed, not by the key, so the letter stays.
    QTest::newRow("cyrillic letter on the full stop key") << uint(U'б') << '.' << uint(U'б');
    // Looks like a comma but is another code point, so it is not turned into the separator.
    QTest::newRow("full-width comma") << uint(U'，') << '.' << uint(U'，');
}

void TestParse::keyFilter() {
    QFETCH(uint, typed);
    QFETCH(char, separator);
    QFETCH(uint, expected);

    // The result is compared as an exact code point, so a key that should pass through has to come
    // back identical.
    QCOMPARE(uint(filterKey(char32_t(typed), separator)), expected);
}

void TestParse::separatorFromLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<char>("expected");

    QTest::newRow("comma") << QByteArray(",") << ',';
    QTest::newRow("full stop") << QByteArray(".") << '.';
    QTest::newRow("none named") << QByteArray("") << '.';
    // This character takes two bytes in UTF-8 and could not be held in the single char that the
    // conversions take as separator, so the full stop is used.
    QTest::newRow("arabic separator") << QByteArray("٫") << '.';
}

void TestParse::separatorFromLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(char, expected);

    // Each row expects either a comma or a full stop, the same two separators the real number
    // tests run with.
    QCOMPARE(normalizeSeparator(locale.toStdString()), expected);
}

// Provides a main() without an application object; nothing in these tests needs an event loop or a
// window.
QTEST_APPLESS_MAIN(TestParse)
#include "tst_parse.moc"
