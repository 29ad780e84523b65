// SPDX-License-Identifier: GPL-3.0-or-later
// Half-segment geometry and sheet material.

#include "calc/detail/trig.h"
#include "calc/elbow.h"
#include "calc/error.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "support.h"

#include <QByteArray>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::test;

// The "radians" column of trigonometryOutsideItsRange carries long double values, a type Qt does
// not register itself. A double column would not do: the neighbour just below 2^63 would round up
// to 2^63 and so land on the other side of the limit.
Q_DECLARE_METATYPE(long double)

namespace {

// Text for failure messages: the hexadecimal form shows the exact bits, and 21 significant digits
// are enough to tell any two 64-bit-mantissa values apart. A double passed in widens exactly, so
// its own bits are what is printed.
QByteArray hexFloat(long double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%La (%.21Lg)", v, v);
    return buf;
}

// The bound scales with the expected value, so an expected 0 accepts only 0, and a tolerance of 0
// demands equality. A NaN fails, because every comparison with it is false.
bool closeRelative(long double actual, long double expected, long double tolerance) {
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

// Names of the geometry fields written up to and including `last`, sorted like changedFields().
QStringList geometryFieldsUpTo(const QString& last) {
    // Names are gathered from a default result without SheetMassKg, which belongs to the material
    // step. They are then put in writing order, cut after `last` and sorted. A name that is not
    // found cuts nothing, so all geometry fields come back.
    QStringList all;
    for (const auto& [name, value] : fieldsOf(ElbowResult{}))
        if (name != u"SheetMassKg"_s)
            all << name;
    // Declaration order is not the order of the steps: the ordinates are written last.
    QStringList stepOrder;
    // Two passes over the same list move the ordinates behind all other fields while keeping the
    // declaration order within each group. Without this, a cut at OrdinateSpanMm could include
    // ordinates that have not been written at that point.
    for (const auto& n : all)
        if (!n.startsWith(u"MarkingOrdinates"_s))
            stepOrder << n;
    for (const auto& n : all)
        if (n.startsWith(u"MarkingOrdinates"_s))
            stepOrder << n;
    QStringList out;
    for (const auto& n : stepOrder) {
        out << n;
        if (n == last)
            break;
    }
    out.sort();
    return out;
}

// Wall thickness and allowance come last so that geometry tests can leave them at 1 and 3. This
// order differs from the table columns, which put the thickness second; fetchedElbow() converts
// between the two.
ElbowInput elbow(int d, int r, double a, int n, double t = 1, double k = 3) {
    ElbowInput in;
    in.DiameterMm = d;
    in.WallThicknessMm = t;
    in.BendRadiusMm = r;
    in.BendAngleDeg = a;
    in.FullSegmentCount = n;
    in.CutAllowanceMm = k;
    return in;
}

// The columns d, t, r, a, n and k of a table of inputs, and the input of the current row.
void addElbowColumns() {
    // Rows must stream their values in exactly this order and with these types: d, t, r, a, n, k.
    // Thus 100, 1.0, 1000, 90.0, 1, 3.0 is the default pipe. Extra columns, as in material_data(),
    // go after these.
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("r");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("k");
}

// QFETCH finds each value by its column name in the current row, so this works only inside a test
// whose data function called addElbowColumns().
ElbowInput fetchedElbow() {
    QFETCH(int, d);
    QFETCH(double, t);
    QFETCH(int, r);
    QFETCH(double, a);
    QFETCH(int, n);
    QFETCH(double, k);
    return elbow(d, r, a, n, t, k);
}

// pi/180 as an extended-precision constant.
constexpr long double kRadPerDeg = 0.0174532925199432957692369076848861271L;

// The cast marks each place where the reference computation gives up extended precision. Leaving
// one out, or adding one elsewhere, changes the last bits and breaks the bit-for-bit comparisons.
double stored(long double value) {
    return static_cast<double>(value);
}

// How many times each increment S1 ... S6 enters the sum of drop i, row by row as the drop table lists them.
constexpr int kDropTable[11][6] = {
    {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1},
    {2, 2, 2, 1, 1, 1}, {2, 2, 2, 2, 1, 1}, {2, 2, 2, 2, 2, 1},
};

// The geometry formed step by step: extended precision in the order the formulas are written, each named quantity
// rounded to an 8-byte real where it is stored and used in that form from then on.
ElbowResult stepByStepGeometry(const ElbowInput& in, ElbowResult r) {
    // Widening the integers first makes d / 2 an exact half, 50.5 for a diameter of 101, and keeps
    // the sum and difference with the radius out of int arithmetic.
    const long double d = in.DiameterMm;
    const long double radius = in.BendRadiusMm;
    // One full segment gives q = 4, so 90 degrees becomes 22.5. A count of -1 gives q = 0. The sum
    // is formed in int, so the count has to stay below 2^30 - 1.
    const int q = 2 * in.FullSegmentCount + 2;
    r.HalfSegmentAngleDeg = stored(in.BendAngleDeg / static_cast<long double>(q));
    // The tangent is taken from the angle already rounded to a double, but is itself kept in
    // extended precision and shared by both sides.
    const long double tangent = detail::tangent(r.HalfSegmentAngleDeg * kRadPerDeg);
    r.LongSideMm = stored(tangent * (radius + d / 2));
    r.ShortSideMm = stored(tangent * (radius - d / 2));
    // The constant stops at eight decimals on purpose of the comparison: a diameter of 100 gives
    // 314.159265, the value developmentUsesTheShortPi() expects.
    r.DevelopmentLengthMm = stored(d * 3.14159265L);
    // Each increment is (D/2)sin(15k degrees) less the increments already stored. For D = 100 the
    // first is 12.941, the second 25 - 12.941 = 12.059, and all six add up to 50. Subtracting the
    // rounded increments, not the unrounded ones, keeps the partial sums on the sine.
    for (int k = 1; k <= 6; ++k) {
        long double increment = detail::sine(15 * k * kRadPerDeg) * d / 2;
        for (int j = 1; j < k; ++j)
            increment -= r.SineIncrementsMm[std::size_t(j - 1)];
        r.SineIncrementsMm[std::size_t(k - 1)] = stored(increment);
    }
    // The span comes from the two rounded sides, not from tangent times diameter, which could
    // differ in the last bits.
    r.OrdinateSpanMm = stored(static_cast<long double>(r.LongSideMm) - r.ShortSideMm);
    // The weighted sum equals (D/2)(1 - cos(15i degrees)), and scaling by span / D turns it into a
    // drop from the long side. For the default pipe, drop 1 is S6 = 1.704 times 41.421 / 100 =
    // 0.706, and drop 6 uses each increment once, 50, giving half the span.
    for (int i = 1; i <= 11; ++i) {
        long double sum = 0;
        for (int j = 1; j <= 6; ++j)
            if (const int times = kDropTable[i - 1][j - 1])
                sum += times * static_cast<long double>(r.SineIncrementsMm[std::size_t(j - 1)]);
        // Multiplication comes before division; the other order may round differently. With D = 0
        // this is the 0 / 0 where the geometry fails, after the span has been stored.
        r.OrdinateDropsMm[std::size_t(i - 1)] = stored(sum * r.OrdinateSpanMm / d);
    }
    // The end ordinates are copies of the sides, not results of a subtraction, so they match them
    // bit for bit. The eleven between are the rounded long side less a rounded drop: 434.924 -
    // 0.706 = 434.218 for the first one of the default pipe.
    r.MarkingOrdinates[0] = r.LongSideMm;
    for (int i = 1; i <= 11; ++i)
        r.MarkingOrdinates[std::size_t(i)] =
            stored(static_cast<long double>(r.LongSideMm) - r.OrdinateDropsMm[std::size_t(i - 1)]);
    r.MarkingOrdinates[12] = r.ShortSideMm;
    return r;
}

// Width and section mass stay in extended precision because SheetWidthMm() and SectionMassKg() are
// compared without rounding. The mass is a double because it is compared with the stored field
// SheetMassKg.
struct Sheet {
    long double width;
    double mass;
    long double sectionMass;
};

// The sheet formed step by step from a stored geometry, in the same way.
Sheet stepByStepSheet(const ElbowInput& in, const ElbowResult& r) {
    Sheet sheet;
    // The allowance is added to the long side before the short side is. An allowance such as 0.1
    // has no exact binary form, so another grouping can change the last bit.
    sheet.width = (static_cast<long double>(r.LongSideMm) + in.CutAllowanceMm) + r.ShortSideMm;
    // The factors are multiplied strictly from left to right and rounded once at the end. For the
    // default pipe, 1 * 314.159265 * 831.427 * 7850 * 1e-9 gives 2.0504.
    sheet.mass = stored(
        (((static_cast<long double>(in.WallThicknessMm) * r.DevelopmentLengthMm) * sheet.width) * 7850.0L) * 1e-9L);
    // The factor is the rounded mass, not the extended product behind it. With one full segment
    // there are two sheets, so 2 * 2.0504 = 4.1008.
    sheet.sectionMass = static_cast<long double>(in.FullSegmentCount + 1) * sheet.mass;
    return sheet;
}

// Each step of the geometry and the sheet on its own, on inputs whose arithmetic is inexact, underflows, overflows
// or divides by zero.
const std::vector<EntryPointCall>& stepCalls() {
    // The list is built once, on first use, and shared by the caller-flag and control-word tests
    // together with their data functions. Each entry holds a name for the row, the call to make
    // and the error text it must end with.
    static const std::vector<EntryPointCall> calls = [] {
        // The input is captured by value and the result is local to the call, so an entry can be
        // run repeatedly and each run starts from a fresh result.
        const auto geometry = [](ElbowInput in) {
            return [in] {
                ElbowResult res;
                ComputeHalfSegmentGeometry(in, res);
            };
        };
        // The geometry is prepared by the reference steps while the list is being built, so that
        // only ComputeSheetMaterial() runs inside the call. The lambda is mutable because the mass
        // is written into its captured result.
        const auto material = [](ElbowInput in) {
            return [in, res = stepByStepGeometry(in, ElbowResult{})]() mutable { ComputeSheetMaterial(in, res); };
        };
        // 37.3 / 8 is inexact, as are the allowance 0.1 and most products after it. The steep
        // input has a half-segment angle of 82.5 degrees and a radius below half the diameter, so
        // its short side is negative.
        const ElbowInput odd = elbow(325, 1200, 37.3, 3, 1.5, 0.1);
        const ElbowInput steep = elbow(600, 100, 165, 0, 7.5, 0.1);
        // The special inputs each aim at one step. An angle of 1e-320 stays subnormal after
        // division by 4; n = -1 makes the divisor 0; 1e22 / 4 degrees is about 4.4e19 radians,
        // beyond 2^63. A wall of 1e-310 gives a mass near 2.05e-310, below the normal range, and
        // 1e308 one near 2.05e308, above the largest double.
        return std::vector<EntryPointCall>{
            {"ComputeHalfSegmentGeometry", geometry(odd), "<no error>"},
            {"ComputeHalfSegmentGeometry, subnormal angle", geometry(elbow(100, 1000, 1e-320, 1)), "<no error>"},
            {"ComputeHalfSegmentGeometry, quarter turn", geometry(elbow(100, 1000, 180, 0)), "<no error>"},
            {"ComputeHalfSegmentGeometry, division by zero", geometry(elbow(100, 1000, 90, -1)), kDivisionByZero},
            {"ComputeHalfSegmentGeometry, zero by zero", geometry(elbow(100, 1000, 0, -1)), kInvalidOperation},
            {"ComputeHalfSegmentGeometry, zero diameter", geometry(elbow(0, 1000, 90, 1)), kInvalidOperation},
            {"ComputeHalfSegmentGeometry, tangent out of range", geometry(elbow(100, 1000, 1e22, 1)),
             kInvalidOperation},
            {"ComputeSheetMaterial", material(odd), "<no error>"},
            {"ComputeSheetMaterial, subnormal mass", material(elbow(100, 1000, 90, 1, 1e-310)), "<no error>"},
            {"ComputeSheetMaterial, overflow", material(elbow(100, 1000, 90, 1, 1e308)), kOverflow},
            {"SheetWidthMm", [steep, res = stepByStepGeometry(steep, ElbowResult{})] { SheetWidthMm(steep, res); },
             "<no error>"},
            {"SheetsPerSection", [] { SheetsPerSection(elbow(100, 1000, 90, INT_MAX)); }, "<no error>"},
            {"SectionMassKg",
             [] {
                 // 0.1 as a double has 52 significant bits and the sheet count 123456789 has 27.
                 // Their product needs more than the 64 bits of an extended mantissa, so this
                 // multiplication is certain to be inexact.
                 ElbowResult res;
                 res.SheetMassKg = 0.1;
                 SectionMassKg(elbow(100, 1000, 90, 123456788), res);
             },
             "<no error>"},
        };
    }();
    return calls;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so the two must be kept paired. Results are checked against known numbers,
// against a closed form with a tolerance, and bit for bit against the reference steps above. Each
// test builds its own input and result, so none depends on another having run.
class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void trigonometryNearTheLibrary_data();
    void trigonometryNearTheLibrary();
    void trigonometryOutsideItsRange_data();
    void trigonometryOutsideItsRange();

    void knownSides_data();
    void knownSides();
    void ordinatesFollowClosedForm_data();
    void ordinatesFollowClosedForm();
    void defaultOrdinatesToOneDecimal();
    void ordinatesBelowZeroWhenRadiusIsSmall();
    void developmentUsesTheShortPi_data();
    void developmentUsesTheShortPi();
    void sameHalfAngleGivesSameGeometry();
    void negativeAngleMirrorsSigns();
    void negativeDiameter();
    void zeroAngle();
    void quarterTurnHalfSegment();
    void tangentJustInsideItsRange();
    void geometryStepsInTheirOrder_data();
    void geometryStepsInTheirOrder();
    void faults_data();
    void faults();
    void faultsLeaveNoFlagsAndNeverTrap_data();
    void faultsLeaveNoFlagsAndNeverTrap();

    void callerFlagsKept_data();
    void callerFlagsKept();
    void callerControlWordKept_data();
    void callerControlWordKept();

    void material_data();
    void material();
    void materialStepsInTheirOrder_data();
    void materialStepsInTheirOrder();
    void materialWritesOnlyTheMass();
    void materialZeroAndNegative_data();
    void materialZeroAndNegative();
    void materialOverflow_data();
    void materialOverflow();
    void materialLargestMassFits();
};

// ---------------------------------------------------------------------------------------------------------------
// Tangent and sine

void TestGeometry::trigonometryNearTheLibrary_data() {
    QTest::addColumn<double>("degrees");

    // The largest magnitude is 67, just inside the 67.5 degrees up to which the two-unit bound
    // holds. At 0 the unit is the smallest subnormal, so practically nothing but 0 passes.
    for (const double degrees :
         {0.0, 1e-300, 0.001, 1.0, 11.25, 15.0, 22.5, 30.0, 37.3, 45.0, 60.0, 67.0, -0.5, -22.5, -45.0, -60.0})
        QTest::addRow("%g degrees", degrees) << degrees;
}

// Below 3*pi/8 in magnitude (67.5 degrees) the x87 instructions and the C library's routines are both within about one
// unit in the last place of the extended result, so they lie within two units of each other. Farther out the
// instructions reduce the argument by their own approximation of pi and depart from the exactly reduced values, by
// thousands of units close to 90 degrees; only finiteness is asked of them there (quarterTurnHalfSegment).
void TestGeometry::trigonometryNearTheLibrary() {
    QFETCH(double, degrees);
    // Both implementations receive this same rounded argument, so the error of the conversion to
    // radians does not count against either.
    const long double x = degrees * kRadPerDeg;
    // A unit is the gap from the expected magnitude to the next larger long double. Taking
    // magnitudes first makes the gap positive for negative angles as well.
    const auto near = [](long double actual, long double expected) {
        const long double unit = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
        return std::fabs(actual - expected) <= 2 * unit;
    };

    long double t = 0, s = 0;
    const auto error = calcErrorOf([&] {
        t = detail::tangent(x);
        s = detail::sine(x);
    });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY2(near(t, std::tan(x)), (hexFloat(t) + " vs " + hexFloat(std::tan(x))).constData());
    QVERIFY2(near(s, std::sin(x)), (hexFloat(s) + " vs " + hexFloat(std::sin(x))).constData());
}

void TestGeometry::trigonometryOutsideItsRange_data() {
    QTest::addColumn<long double>("radians");
    QTest::addColumn<QByteArray>("message");

    // Extended values just below 2^63 are 0.5 apart, so the first two rows are 2^63 - 0.5 in
    // magnitude. They must be accepted, while the limit itself must already fail.
    const long double limit = 0x1p63L;
    QTest::newRow("just below 2^63") << std::nextafter(limit, 0.0L) << QByteArray("<no error>");
    QTest::newRow("just above -2^63") << -std::nextafter(limit, 0.0L) << QByteArray("<no error>");
    QTest::newRow("2^63") << limit << QByteArray(kInvalidOperation);
    QTest::newRow("-2^63") << -limit << QByteArray(kInvalidOperation);
    QTest::newRow("1e300") << 1e300L << QByteArray(kInvalidOperation);
    QTest::newRow("infinity") << static_cast<long double>(INFINITY) << QByteArray(kInvalidOperation);
    QTest::newRow("minus infinity") << -static_cast<long double>(INFINITY) << QByteArray(kInvalidOperation);
    QTest::newRow("not a number") << static_cast<long double>(NAN) << QByteArray(kInvalidOperation);
}

// The instructions reduce only arguments below 2^63 in magnitude; anything else is an invalid operation, and a value
// that is returned is a finite tangent and a sine within [-1, 1].
void TestGeometry::trigonometryOutsideItsRange() {
    QFETCH(long double, radians);
    QFETCH(QByteArray, message);

    long double t = 0, s = 0;
    // Tangent and sine are called separately so that a failure of the first cannot hide the result
    // of the second. A call that fails leaves its variable at 0, which passes the two range checks
    // below; these therefore matter only for the accepted rows.
    QCOMPARE(bytes(calcErrorOf([&] { t = detail::tangent(radians); })), message);
    QCOMPARE(bytes(calcErrorOf([&] { s = detail::sine(radians); })), message);
    QVERIFY2(std::isfinite(t), hexFloat(t).constData());
    QVERIFY2(std::fabs(s) <= 1, hexFloat(s).constData());
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

void TestGeometry::knownSides_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("r");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("longSide");
    QTest::addColumn<double>("shortSide");

    // The angle 90 / 4 = 22.5 has the tangent 0.414214, which gives 1050 * 0.414214 = 434.924 and
    // 950 * 0.414214 = 393.503.
    QTest::newRow("defaults") << 100 << 1000 << 90.0 << 1 << 22.5 << 434.92424049174980124 << 393.50288425444029636;
    // Here the sides use 1050.5 and 949.5. An integer half of 50 would give the long side of the
    // row above instead, 434.924 in place of 435.131.
    QTest::newRow("odd diameter uses the exact half")
        << 101 << 1000 << 90.0 << 1 << 22.5 << 435.13134727293634877 << 393.29577747325374884;
    // The factor 30 - 50 = -20 makes the short side negative, -8.284, which is accepted as a
    // result and not reported as an error.
    QTest::newRow("radius below half the diameter")
        << 100 << 30 << 90.0 << 1 << 22.5 << 33.137084989847603904 << -8.284271247461900976;
    QTest::newRow("no full segments, 45") << 100 << 1000 << 90.0 << 0 << 45.0 << 1050.0 << 950.0;
    QTest::newRow("large pipe, two segments")
        << 1000 << 1500 << 90.0 << 2 << 15.0 << 535.89838486224541295 << 267.94919243112270647;
    // With n = -3 the divisor is 2 * -3 + 2 = -4, so the angle and both sides are the default ones
    // with the sign reversed.
    QTest::newRow("n below -1 gives a negative angle")
        << 100 << 1000 << 90.0 << -3 << -22.5 << -434.92424049174980124 << -393.50288425444029636;
}

void TestGeometry::knownSides() {
    QFETCH(int, d);
    QFETCH(int, r);
    QFETCH(double, a);
    QFETCH(int, n);
    QFETCH(double, beta);
    QFETCH(double, longSide);
    QFETCH(double, shortSide);

    ElbowResult res;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(d, r, a, n), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    // The angle is compared exactly because every quotient in the table has an exact double. The
    // sides get a relative 1e-15, a few double roundings, since the expected decimals are
    // themselves rounded when read.
    QVERIFY2(res.HalfSegmentAngleDeg == beta, hexFloat(res.HalfSegmentAngleDeg).constData());
    QVERIFY2(closeRelative(res.LongSideMm, longSide, 1e-15L), hexFloat(res.LongSideMm).constData());
    QVERIFY2(closeRelative(res.ShortSideMm, shortSide, 1e-15L), hexFloat(res.ShortSideMm).constData());
    QVERIFY2(sameBits(res.OrdinateSpanMm, res.LongSideMm - res.ShortSideMm), hexFloat(res.OrdinateSpanMm).constData());
}

void TestGeometry::ordinatesFollowClosedForm_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("r");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("n");

    QTest::newRow("defaults") << 100 << 1000 << 90.0 << 1;
    QTest::newRow("odd diameter") << 101 << 1000 << 90.0 << 1;
    QTest::newRow("radius below half the diameter") << 100 << 30 << 90.0 << 1;
    QTest::newRow("zero radius") << 100 << 0 << 90.0 << 1;
    QTest::newRow("no full segments") << 100 << 1000 << 45.0 << 0;
    QTest::newRow("large pipe") << 1000 << 1500 << 90.0 << 2;
    QTest::newRow("odd values") << 325 << 1200 << 37.3 << 3;
    QTest::newRow("small angle, many segments") << 219 << 457 << 1.5 << 4;
    QTest::newRow("steep half-segment") << 630 << 700 << 150.0 << 0;
    QTest::newRow("many segments") << 2000 << 3000 << 5.0 << 10;
    QTest::newRow("negative diameter") << -100 << 1000 << 90.0 << 1;
    QTest::newRow("negative angle") << 100 << 1000 << -90.0 << 1;
    QTest::newRow("negative radius") << 100 << -1000 << 90.0 << 1;
    QTest::newRow("n below -1") << 100 << 1000 << 90.0 << -3;
    // The two integer extremes would overflow if radius plus half the diameter, or twice either of
    // them, were formed in int. In extended precision the sums are exact.
    QTest::newRow("extreme integers") << 2147483647 << 2147483647 << 90.0 << 1;
    QTest::newRow("smallest integers") << INT_MIN << INT_MIN << 60.0 << 1;
}

// The stepwise construction must agree with T*(R + (D/2)cos(15i degrees)) to the last bits, and the two ends are
// copies of the stored sides.
void TestGeometry::ordinatesFollowClosedForm() {
    QFETCH(int, d);
    QFETCH(int, r);
    QFETCH(double, a);
    QFETCH(int, n);

    ElbowResult res;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(d, r, a, n), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));

    const long double q = 2.0L * n + 2;
    // Rounding to the nearest double moves a value by at most 2^-53 of its size, so this bound
    // allows one rounding of the quotient and no further error.
    QVERIFY2(std::fabs(res.HalfSegmentAngleDeg - a / q) <= std::fabs(a / q) * 0x1p-53L,
             hexFloat(res.HalfSegmentAngleDeg).constData());

    QVERIFY2(sameBits(res.MarkingOrdinates[0], res.LongSideMm), hexFloat(res.MarkingOrdinates[0]).constData());
    QVERIFY2(sameBits(res.MarkingOrdinates[12], res.ShortSideMm), hexFloat(res.MarkingOrdinates[12]).constData());

    // The tangent is taken from the stored angle, so the rounding of the angle, already checked
    // above, does not enter the tolerance of the sides and ordinates.
    const long double t = detail::tangent(res.HalfSegmentAngleDeg * kRadPerDeg);
    const long double half = d / 2.0L;
    // The tolerance is four double units at the larger side and applies to every ordinate.
    // Ordinates are differences from the long side and inherit its absolute error: with a zero
    // radius the middle one is close to 0, where a relative bound would be far too strict.
    const long double scale = std::max(std::fabs(res.LongSideMm), std::fabs(res.ShortSideMm));
    const long double tolerance = 4 * (std::nextafter(double(scale), INFINITY) - double(scale));

    QVERIFY2(std::fabs(res.LongSideMm - t * (r + half)) <= tolerance, hexFloat(res.LongSideMm).constData());
    QVERIFY2(std::fabs(res.ShortSideMm - t * (r - half)) <= tolerance, hexFloat(res.ShortSideMm).constData());
    for (int i = 0; i <= 12; ++i) {
        // The ends fit the same formula: i = 0 gives R + D/2 and i = 12 gives R - D/2. At i = 6
        // the cosine vanishes and T * R remains, 414.214 for the default pipe.
        const long double expected = t * (r + half * std::cos(15 * i * kRadPerDeg));
        const double actual = res.MarkingOrdinates[std::size_t(i)];
        QVERIFY2(std::fabs(actual - expected) <= tolerance, (QByteArray("ordinate ") + QByteArray::number(i) + ": " +
                                                             hexFloat(actual) + " vs " + hexFloat(expected))
                                                                .constData());
    }
    // The six increments add up to half the diameter, partial sums following the sine.
    long double partial = 0;
    // For D = 100 the partial sum after two increments must be 50 * sin(30 degrees) = 25, and
    // after six it must be 50. The bound is relative to half the diameter, so it covers the small
    // first sums as well.
    for (int k = 1; k <= 6; ++k) {
        partial += res.SineIncrementsMm[std::size_t(k - 1)];
        const long double expected = half * detail::sine(15 * k * kRadPerDeg);
        QVERIFY2(std::fabs(partial - expected) <= 4 * std::ldexp(std::fabs(half), -52),
                 (QByteArray("increment sum ") + QByteArray::number(k) + ": " + hexFloat(partial)).constData());
    }
}

void TestGeometry::defaultOrdinatesToOneDecimal() {
    ElbowResult res;
    ComputeHalfSegmentGeometry(elbow(100, 1000, 90, 1), res);
    const double expected[13] = {434.9, 434.2, 432.1, 428.9, 424.6, 419.6, 414.2,
                                 408.9, 403.9, 399.6, 396.3, 394.2, 393.5};
    // A difference below 0.05 means agreement to one decimal. Ordinate 1, for instance, is 434.218
    // against the listed 434.2.
    for (int i = 0; i < 13; ++i)
        QVERIFY2(std::fabs(res.MarkingOrdinates[std::size_t(i)] - expected[i]) < 0.05,
                 (QByteArray::number(i) + ": " + hexFloat(res.MarkingOrdinates[std::size_t(i)])).constData());
    // A tolerance of 0 asks for exactly 22.5. The tangent is then held to 1e-18 of sqrt(2) - 1,
    // which a value rounded to a double, with an error near 1e-16, would in general miss.
    QVERIFY(closeRelative(res.HalfSegmentAngleDeg, 22.5, 0));
    QVERIFY(
        closeRelative(detail::tangent(res.HalfSegmentAngleDeg * kRadPerDeg), 0.414213562373095048801688724L, 1e-18L));
}

// The sign changes between ordinates 8 and 9: 30 + 50cos(120 degrees) = 5 is still positive, 30 +
// 50cos(135 degrees) = -5.36 is not. Times 0.414214 the latter gives -2.2, the first expected
// value.
void TestGeometry::ordinatesBelowZeroWhenRadiusIsSmall() {
    ElbowResult res;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(100, 30, 90, 1), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    const double expected[4] = {-2.2, -5.5, -7.6, -8.3}; // ordinates 9 to 12
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::fabs(res.MarkingOrdinates[std::size_t(9 + i)] - expected[i]) < 0.05,
                 hexFloat(res.MarkingOrdinates[std::size_t(9 + i)]).constData());
    for (int i = 0; i <= 8; ++i)
        QVERIFY(res.MarkingOrdinates[std::size_t(i)] > 0);
}

void TestGeometry::developmentUsesTheShortPi_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("expected");

    QTest::newRow("100") << 100 << 314.159265;
    QTest::newRow("1000") << 1000 << 3141.59265;
    QTest::newRow("1") << 1 << 3.14159265;
    QTest::newRow("2000") << 2000 << 6283.1853;
    QTest::newRow("-100") << -100 << -314.159265;
}

// The length depends on the diameter alone, so the other inputs stay fixed. It must equal the
// double nearest to the decimal product. The full pi is larger by about 3.59e-9 per unit of
// diameter, so a gap above 3e-9 per unit shows that the short constant was used.
void TestGeometry::developmentUsesTheShortPi() {
    QFETCH(int, d);
    QFETCH(double, expected);

    ElbowResult res;
    ComputeHalfSegmentGeometry(elbow(d, 1000, 90, 1), res);
    QVERIFY2(res.DevelopmentLengthMm == expected, hexFloat(res.DevelopmentLengthMm).constData());
    // Not the circumference with the full pi.
    QVERIFY(std::fabs(res.DevelopmentLengthMm - d * 3.14159265358979323846L) > std::fabs(d) * 3e-9L);
}

// 45 / 2 and 90 / 4 are both exactly 22.5. Both results start from the same sentinel, so an empty
// list of differences covers fields that are written and fields that are left alone.
void TestGeometry::sameHalfAngleGivesSameGeometry() {
    ElbowResult a = sentinelResult();
    ElbowResult b = sentinelResult();
    ComputeHalfSegmentGeometry(elbow(100, 1000, 45, 0), a);
    ComputeHalfSegmentGeometry(elbow(100, 1000, 90, 1), b);
    QCOMPARE(changedFields(a, b), QStringList());
}

// The half angle is exactly -22.5, and rounding to nearest treats both signs alike, so the
// mirrored values match bit for bit. The development length does not depend on the angle and keeps
// its sign.
void TestGeometry::negativeAngleMirrorsSigns() {
    ElbowResult pos;
    ElbowResult neg;
    ComputeHalfSegmentGeometry(elbow(100, 1000, 90, 1), pos);
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(100, 1000, -90, 1), neg); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));

    QVERIFY(sameBits(neg.HalfSegmentAngleDeg, -pos.HalfSegmentAngleDeg));
    QVERIFY(sameBits(neg.LongSideMm, -pos.LongSideMm));
    QVERIFY(sameBits(neg.ShortSideMm, -pos.ShortSideMm));
    QVERIFY(sameBits(neg.DevelopmentLengthMm, pos.DevelopmentLengthMm));
    for (std::size_t i = 0; i < 13; ++i)
        QVERIFY2(sameBits(neg.MarkingOrdinates[i], -pos.MarkingOrdinates[i]), QByteArray::number(int(i)).constData());
    QVERIFY(neg.LongSideMm < 0 && neg.ShortSideMm < 0);
}

// The sides follow the formula without being sorted: R + D/2 is 950 here and R - D/2 is 1050.
// LongSideMm therefore holds the smaller number, and the development length is negative.
void TestGeometry::negativeDiameter() {
    ElbowResult res;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(-100, 1000, 90, 1), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY(res.LongSideMm < res.ShortSideMm);
    QVERIFY(closeRelative(res.LongSideMm, 393.50288425444029636, 1e-15L));
    QVERIFY(closeRelative(res.ShortSideMm, 434.92424049174980124, 1e-15L));
    QVERIFY(res.DevelopmentLengthMm < 0);
}

// Starting from a sentinel shows that the zeros were really written. The diameter still determines
// the development length and the sine increments, and the final comparison expects every geometry
// field to have changed, but not the mass.
void TestGeometry::zeroAngle() {
    ElbowResult res = sentinelResult();
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(100, 1000, 0, 1), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY(res.HalfSegmentAngleDeg == 0);
    QVERIFY(res.LongSideMm == 0);
    QVERIFY(res.ShortSideMm == 0);
    QVERIFY(res.OrdinateSpanMm == 0);
    for (std::size_t i = 0; i < 13; ++i)
        QVERIFY2(res.MarkingOrdinates[i] == 0, QByteArray::number(int(i)).constData());
    QVERIFY(res.DevelopmentLengthMm == 314.159265);
    QCOMPARE(changedFields(sentinelResult(), res), geometryFieldsUpTo(u"MarkingOrdinates[12]"_s));
}

// A half-segment angle of 90 degrees: the tangent is finite and huge, and nothing fails.
void TestGeometry::quarterTurnHalfSegment() {
    // 90 degrees times the rounded pi / 180 is not exactly a quarter turn, so the tangent stays
    // finite. Its size depends on tiny differences in that argument, which is why the test accepts
    // a wide range. Dividing the long side by 1050 = R + D/2 recovers the tangent.
    ElbowResult res;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(100, 1000, 180, 0), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY(res.HalfSegmentAngleDeg == 90);
    for (const auto& [name, value] : fieldsOf(res))
        QVERIFY2(std::isfinite(value), name.toUtf8().constData());
    const double tangent = res.LongSideMm / 1050;
    QVERIFY2(std::fabs(tangent) > 1e17 && std::fabs(tangent) < 1e21, hexFloat(tangent).constData());
    QVERIFY(sameBits(res.MarkingOrdinates[0], res.LongSideMm));
    QVERIFY(sameBits(res.MarkingOrdinates[12], res.ShortSideMm));
    // The middle ordinate is about T * R, so with R = 1000 a tangent above 1e17 puts it above
    // 1e20.
    QVERIFY(std::fabs(res.MarkingOrdinates[6]) > 1e20);
}

// Just below 2^63 radians the tangent still works.
void TestGeometry::tangentJustInsideItsRange() {
    ElbowResult res;
    // Multiplying and dividing by 4 is exact, so the half angle is 5.2e20 degrees, or 9.08e18
    // radians, under the limit of about 9.22e18. The matching row in faults_data() uses 5.3e20,
    // which is 9.25e18 radians and fails.
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(100, 1000, 4 * 5.2e20, 1), res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY(res.HalfSegmentAngleDeg == 5.2e20);
    for (const auto& [name, value] : fieldsOf(res))
        QVERIFY2(std::isfinite(value), name.toUtf8().constData());
    QVERIFY(sameBits(res.MarkingOrdinates[12], res.ShortSideMm));
}

// Inputs on which a different order of the operations, or a rounding to an 8-byte real where nothing is stored,
// changes the stored bits: fractional angles and allowances, a wall of 1.5 and more, several full segments.
void TestGeometry::geometryStepsInTheirOrder_data() {
    addElbowColumns();

    // The sheet count in a row name is n + 1, so n = 10 appears as eleven sheets. These rows also
    // feed materialStepsInTheirOrder(), which is why they vary wall and allowance although the
    // geometry uses neither.
    QTest::newRow("defaults") << 100 << 1.0 << 1000 << 90.0 << 1 << 3.0;
    QTest::newRow("large pipe, three sheets") << 1000 << 5.0 << 1500 << 90.0 << 2 << 3.0;
    QTest::newRow("wall 1.5, allowance 0.1, three sheets") << 100 << 1.5 << 100 << 90.0 << 2 << 0.1;
    QTest::newRow("wall 1.5, allowance 0.1, seven sheets") << 325 << 1.5 << 600 << 75.0 << 6 << 0.1;
    QTest::newRow("wall 1.5, allowance 0.1, nine sheets") << 700 << 1.5 << 2000 << 30.0 << 8 << 0.1;
    QTest::newRow("wall 1.5, allowance 0.1, eleven sheets") << 100 << 1.5 << 3000 << 75.0 << 10 << 0.1;
    QTest::newRow("wall 7.5, allowance 0.1, steep half-segment") << 600 << 7.5 << 100 << 165.0 << 0 << 0.1;
    QTest::newRow("allowance 2.5, eleven sheets") << 325 << 1.0 << 400 << 120.0 << 10 << 2.5;
    QTest::newRow("odd angle, wall 7.5, allowance 2.5") << 325 << 7.5 << 1200 << 37.3 << 3 << 2.5;
}

// Every stored quantity of the geometry, bit for bit as the steps form it.
void TestGeometry::geometryStepsInTheirOrder() {
    const ElbowInput in = fetchedElbow();
    ElbowResult res = sentinelResult();
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    // The reference starts from the same sentinel as the result under test. An empty list
    // therefore also proves that the geometry left the mass untouched.
    QCOMPARE(changedFields(stepByStepGeometry(in, sentinelResult()), res), QStringList());
}

void TestGeometry::faults_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("lastStored"); // last field written before the fault; empty: none

    // With n = -1 the divisor is 0, so the very first step fails and no field is written. A
    // nonzero angle gives a division by zero, while 0 / 0 is an invalid operation. With D = 0 as
    // well, the angle still fails first and decides the message.
    QTest::newRow("n = -1, angle 90") << 100 << 90.0 << -1 << QByteArray(kDivisionByZero) << QString();
    QTest::newRow("n = -1, negative angle") << 100 << -5.0 << -1 << QByteArray(kDivisionByZero) << QString();
    QTest::newRow("n = -1, tiny angle") << 100 << 1e-300 << -1 << QByteArray(kDivisionByZero) << QString();
    QTest::newRow("n = -1 and D = 0") << 0 << 90.0 << -1 << QByteArray(kDivisionByZero) << QString();
    QTest::newRow("n = -1, angle 0") << 100 << 0.0 << -1 << QByteArray(kInvalidOperation) << QString();
    // A zero diameter makes both sides equal, the span 0 and all increments 0. The first drop then
    // divides 0 by 0, so the span is the last field stored.
    QTest::newRow("D = 0") << 0 << 90.0 << 1 << QByteArray(kInvalidOperation) << u"OrdinateSpanMm"_s;
    QTest::newRow("D = 0, angle 0") << 0 << 0.0 << 1 << QByteArray(kInvalidOperation) << u"OrdinateSpanMm"_s;
    // The angle is stored before the tangent is attempted. Here that is 5.3e20 degrees, about
    // 9.25e18 radians, just past 2^63, so only HalfSegmentAngleDeg changes.
    QTest::newRow("tangent beyond 2^63 radians")
        << 100 << 4 * 5.3e20 << 1 << QByteArray(kInvalidOperation) << u"HalfSegmentAngleDeg"_s;
    QTest::newRow("huge angle") << 100 << 1e22 << 1 << QByteArray(kInvalidOperation) << u"HalfSegmentAngleDeg"_s;
    QTest::newRow("huge negative angle") << 100 << -1e22 << 1 << QByteArray(kInvalidOperation)
                                         << u"HalfSegmentAngleDeg"_s;
    QTest::newRow("largest angle") << 100 << 1.7e308 << 0 << QByteArray(kInvalidOperation) << u"HalfSegmentAngleDeg"_s;
}

// What the fault leaves behind: the fields of the finished steps are new, everything after keeps its old bits.
void TestGeometry::faults() {
    QFETCH(int, d);
    QFETCH(double, a);
    QFETCH(int, n);
    QFETCH(QByteArray, message);
    QFETCH(QString, lastStored);

    // The untouched copy is what the result is compared with afterwards, so a field overwritten by
    // a later step, even with a meaningless value, would show up as changed.
    const ElbowResult old = sentinelResult();
    ElbowResult res = old;
    const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(elbow(d, 1000, a, n), res); });
    QCOMPARE(bytes(error), message);

    const QStringList expectedChanged = lastStored.isEmpty() ? QStringList() : geometryFieldsUpTo(lastStored);
    QCOMPARE(changedFields(old, res), expectedChanged);

    // A nonempty name implies that the angle was stored, hence n is not -1 and the divisor here is
    // not 0.
    if (!lastStored.isEmpty())
        QVERIFY2(res.HalfSegmentAngleDeg == a / (2 * n + 2), hexFloat(res.HalfSegmentAngleDeg).constData());
    if (lastStored == u"OrdinateSpanMm"_s) {
        // D = 0: both sides are T*R, the strip has no length and the increments are zero.
        QVERIFY(sameBits(res.LongSideMm, res.ShortSideMm));
        const long double t = detail::tangent(res.HalfSegmentAngleDeg * kRadPerDeg);
        // The factor 1000 is the radius passed to the call above. The lower limit of 1 on the
        // scale keeps the bound usable for the row with angle 0, where the expected side is 0.
        QVERIFY2(std::fabs(res.LongSideMm - t * 1000) <= 1e-12L * std::max(1.0L, std::fabs(t * 1000)),
                 hexFloat(res.LongSideMm).constData());
        QVERIFY(res.DevelopmentLengthMm == 0);
        for (const double s : res.SineIncrementsMm)
            QVERIFY(s == 0);
        QVERIFY(res.OrdinateSpanMm == 0);
    }
}

void TestGeometry::faultsLeaveNoFlagsAndNeverTrap_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("division by zero") << 100 << 90.0 << -1 << QByteArray(kDivisionByZero);
    QTest::newRow("zero by zero") << 100 << 0.0 << -1 << QByteArray(kInvalidOperation);
    QTest::newRow("zero diameter") << 0 << 90.0 << 1 << QByteArray(kInvalidOperation);
    QTest::newRow("tangent out of range") << 100 << 1e22 << 1 << QByteArray(kInvalidOperation);
}

void TestGeometry::faultsLeaveNoFlagsAndNeverTrap() {
    QFETCH(int, d);
    QFETCH(double, a);
    QFETCH(int, n);
    QFETCH(QByteArray, message);

    const ElbowInput in = elbow(d, 1000, a, n);
    {
        ElbowResult res;
        // The flags are cleared right before the call and read right after it, ahead of the
        // comparisons, so that whatever they hold comes from the failing call. An error must be
        // reported by its message alone, with no flag left set.
        std::feclearexcept(FE_ALL_EXCEPT);
        const auto error = calcErrorOf([&] { ComputeHalfSegmentGeometry(in, res); });
        const int flags = std::fetestexcept(FE_ALL_EXCEPT);
        QCOMPARE(bytes(error), message);
        QCOMPARE(flags, 0);
    }
    {
        ElbowResult res;
        // The same input is run again through trappedCalcErrorOf with a fresh result and has to
        // end with the same message.
        const auto error = trappedCalcErrorOf([&] { ComputeHalfSegmentGeometry(in, res); });
        QCOMPARE(bytes(error), message);
    }
}

// The data function and the check must receive the same list; both get it from stepCalls(), so a
// new entry there is covered by this pair and by the control-word pair below.
void TestGeometry::callerFlagsKept_data() {
    addCallerFlagRows(stepCalls());
}

void TestGeometry::callerFlagsKept() {
    checkCallerFlagsKept(stepCalls());
}

void TestGeometry::callerControlWordKept_data() {
    addCallerControlWordRows(stepCalls());
}

void TestGeometry::callerControlWordKept() {
    checkCallerControlWordKept(stepCalls());
}

// ---------------------------------------------------------------------------------------------------------------
// Material

void TestGeometry::material_data() {
    addElbowColumns();
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("mass");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<double>("sectionMass");

    // The width is 434.924 + 3 + 393.503 = 831.427. The remaining values are the mass of one
    // sheet, the n + 1 = 2 sheets and twice the mass.
    QTest::newRow("defaults") << 100 << 1.0 << 1000 << 90.0 << 1 << 3.0 << 831.4271247461900976 << 2.050424195128912182
                              << 2 << 4.100848390257824364;
    QTest::newRow("no full segments") << 100 << 1.0 << 1000 << 90.0 << 0 << 3.0 << 2003.0 << 4.93969891119075 << 1
                                      << 4.93969891119075;
    QTest::newRow("large pipe") << 1000 << 5.0 << 1500 << 90.0 << 2 << 3.0 << 806.84757729336811942
                                << 99.490366925934722975 << 3 << 298.47110077780416892;
    // With no angle both sides are 0 and only the allowance is left as width, so the mass is small
    // but not zero.
    QTest::newRow("zero angle") << 100 << 1.0 << 1000 << 0.0 << 1 << 3.0 << 3.0 << 0.00739845069075 << 2
                                << 0.0147969013815;
    QTest::newRow("no allowance") << 100 << 1.0 << 1000 << 90.0 << 1 << 0.0 << 828.4271247461900976
                                  << 2.043025744438162182 << 2 << 4.086051488876324364;
    QTest::newRow("thickness 1.5") << 100 << 1.5 << 1000 << 90.0 << 1 << 3.0 << 831.4271247461900976
                                   << 3.075636292693368273 << 2 << 6.151272585386736546;
    // The divisor is -2 and the half angle -45, so the width is -1050 + 3 - 950 = -1997 and the
    // mass is negative. The count n + 1 = -1 turns the section mass positive again.
    QTest::newRow("n = -2") << 100 << 1.0 << 1000 << 90.0 << -2 << 3.0 << -1997.0 << -4.92490200980925 << -1
                            << 4.92490200980925;
}

void TestGeometry::material() {
    const ElbowInput in = fetchedElbow();
    QFETCH(double, width);
    QFETCH(double, mass);
    QFETCH(int, sheets);
    QFETCH(double, sectionMass);

    ElbowResult res;
    // The order matters: the material step reads the development length and the two sides that the
    // geometry step stores.
    const auto error = calcErrorOf([&] {
        ComputeHalfSegmentGeometry(in, res);
        ComputeSheetMaterial(in, res);
    });
    QCOMPARE(bytes(error), QByteArray("<no error>"));

    const long double w = SheetWidthMm(in, res);
    QVERIFY2(closeRelative(w, width, 1e-15L), hexFloat(w).constData());
    // The mass passes through more factors and roundings than the width, hence the wider tolerance
    // of 1e-14.
    QVERIFY2(closeRelative(res.SheetMassKg, mass, 1e-14L), hexFloat(res.SheetMassKg).constData());
    QCOMPARE(SheetsPerSection(in), sheets);
    const long double section = SectionMassKg(in, res);
    QVERIFY2(closeRelative(section, sectionMass, 1e-14L), hexFloat(section).constData());
    // The section mass is the count times the stored mass, exactly.
    QVERIFY2(section == static_cast<long double>(sheets) * res.SheetMassKg, hexFloat(section).constData());
    // The width is not rounded to an 8-byte real: it equals the sum formed in extended precision.
    QVERIFY(w == (static_cast<long double>(res.LongSideMm) + in.CutAllowanceMm) + res.ShortSideMm);
}

void TestGeometry::materialStepsInTheirOrder_data() {
    geometryStepsInTheirOrder_data();
}

// The width and the section mass exactly as formed in extended precision, the sheet mass bit for bit as stored.
void TestGeometry::materialStepsInTheirOrder() {
    const ElbowInput in = fetchedElbow();
    // The geometry comes from the reference steps, so an error in ComputeHalfSegmentGeometry()
    // cannot show up here as an error of the material step.
    ElbowResult res = stepByStepGeometry(in, sentinelResult());
    const auto error = calcErrorOf([&] { ComputeSheetMaterial(in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));

    // The reference reads the sides and the development length but not SheetMassKg, so it makes no
    // difference that the mass has been written by now.
    const Sheet expected = stepByStepSheet(in, res);
    const long double width = SheetWidthMm(in, res);
    QVERIFY2(width == expected.width, (hexFloat(width) + " != " + hexFloat(expected.width)).constData());
    QVERIFY2(sameBits(res.SheetMassKg, expected.mass),
             (hexFloat(res.SheetMassKg) + " != " + hexFloat(expected.mass)).constData());
    // SectionMassKg() works from the stored mass, which the check above has already tied to the
    // reference bit for bit. A difference here therefore lies in the final multiplication.
    const long double section = SectionMassKg(in, res);
    QVERIFY2(section == expected.sectionMass,
             (hexFloat(section) + " != " + hexFloat(expected.sectionMass)).constData());
}

void TestGeometry::materialWritesOnlyTheMass() {
    const ElbowInput in = elbow(100, 1000, 90, 1);
    ElbowResult res = sentinelResult();
    ComputeHalfSegmentGeometry(in, res);
    // The copy is taken between the two steps, so the comparison shows only what the material step
    // wrote.
    const ElbowResult geometry = res;
    ComputeSheetMaterial(in, res);
    QCOMPARE(changedFields(geometry, res), QStringList{u"SheetMassKg"_s});
}

void TestGeometry::materialZeroAndNegative_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("r");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("mass");

    QTest::newRow("zero thickness") << 0.0 << 1000 << 3.0 << 0.0;
    QTest::newRow("negative thickness") << -1.0 << 1000 << 3.0 << -2.050424195128912182;
    // The allowance outweighs the sides: 434.924 - 1000 + 393.503 = -171.573, and the mass takes
    // the sign of that width.
    QTest::newRow("negative allowance") << 1.0 << 1000 << -1000.0 << -0.42312448581183781799;
    // The negative short side reduces the width to 33.137 + 3 - 8.284 = 27.853, which still gives
    // a positive mass.
    QTest::newRow("negative short side") << 1.0 << 30 << 3.0 << 0.06868922302389486546;
}

void TestGeometry::materialZeroAndNegative() {
    QFETCH(double, t);
    QFETCH(int, r);
    QFETCH(double, k);
    QFETCH(double, mass);

    const ElbowInput in = elbow(100, r, 90, 1, t, k);
    ElbowResult res;
    const auto error = calcErrorOf([&] {
        ComputeHalfSegmentGeometry(in, res);
        ComputeSheetMaterial(in, res);
    });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    // A zero mass is compared directly, which accepts either sign of zero, and the section mass
    // must then be zero too.
    if (mass == 0) {
        QVERIFY(res.SheetMassKg == 0);
        QVERIFY(SectionMassKg(in, res) == 0);
    } else {
        QVERIFY2(closeRelative(res.SheetMassKg, mass, 1e-14L), hexFloat(res.SheetMassKg).constData());
    }
}

void TestGeometry::materialOverflow_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("k");

    // About 2.05e308 and -2.05e308 kg with the default pipe.
    QTest::newRow("thickness 1e308") << 1e308 << 3.0;
    QTest::newRow("thickness -1e308") << -1e308 << 3.0;
    // The product, about 2.5e317, lies well within the extended range. It fails only when it is
    // rounded to a double, whose largest value is about 1.8e308.
    QTest::newRow("allowance 1e300, thickness 1e20") << 1e20 << 1e300;
}

// The mass does not fit an 8-byte real: the old mass stays and nothing else is written.
void TestGeometry::materialOverflow() {
    QFETCH(double, t);
    QFETCH(double, k);

    const ElbowInput in = elbow(100, 1000, 90, 1, t, k);
    ElbowResult res = sentinelResult();
    ComputeHalfSegmentGeometry(in, res);
    // The baseline already contains the new geometry and still holds the sentinel mass, so any
    // write by the failing step would be seen.
    const ElbowResult before = res;

    std::feclearexcept(FE_ALL_EXCEPT);
    const auto error = calcErrorOf([&] { ComputeSheetMaterial(in, res); });
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    QCOMPARE(bytes(error), QByteArray(kOverflow));
    QCOMPARE(flags, 0);
    QCOMPARE(changedFields(before, res), QStringList());

    // The second call reuses the same result. Since the first one changed nothing, the baseline is
    // still the right one to compare with.
    const auto trapped = trappedCalcErrorOf([&] { ComputeSheetMaterial(in, res); });
    QCOMPARE(bytes(trapped), QByteArray(kOverflow));
    QCOMPARE(changedFields(before, res), QStringList());
}

// An absurd thickness whose mass still fits is stored without an error.
void TestGeometry::materialLargestMassFits() {
    // The mass is proportional to the thickness, so 1e300 gives 2.05e300, still inside the range
    // of a double. At 1e308, as in materialOverflow_data(), the same pipe no longer fits.
    const ElbowInput in = elbow(100, 1000, 90, 1, 1e300);
    ElbowResult res;
    ComputeHalfSegmentGeometry(in, res);
    const auto error = calcErrorOf([&] { ComputeSheetMaterial(in, res); });
    QCOMPARE(bytes(error), QByteArray("<no error>"));
    QVERIFY2(closeRelative(res.SheetMassKg, 2.050424195128912182e300, 1e-14L), hexFloat(res.SheetMassKg).constData());
}

// This main function creates no application object, so tests added here cannot rely on one or on
// its event loop. The moc output is included below because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
