// SPDX-License-Identifier: GPL-3.0-or-later
#include "support.h"

#include "calc/geometry.h"
#include "calc/outline.h"

#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::test;

namespace {

// The decimal text of k/24 cut after the eighth decimal place, worked out digit by digit.
QByteArray cutDecimal(int k) {
    const long long steps = k * 100000000LL / 24;
    return QByteArray::number(steps / 100000000) + '.' + QByteArray::number(steps % 100000000).rightJustified(8, '0');
}

long double decimalValue(const QByteArray& text) {
    return std::strtold(text.constData(), nullptr);
}

ElbowResult resultOf(int diameter, int bendRadius, double bendAngle, int fullSegments) {
    ElbowInput in;
    in.DiameterMm = diameter;
    in.WallThicknessMm = 1;
    in.BendRadiusMm = bendRadius;
    in.BendAngleDeg = bendAngle;
    in.FullSegmentCount = fullSegments;
    in.CutAllowanceMm = 3;
    ElbowResult result;
    ComputeHalfSegmentGeometry(in, result);
    return result;
}

ElbowResult defaultResult() {
    return resultOf(100, 1000, 90, 1);
}

// Elbows of every kind the geometry meets: the defaults, an odd diameter, a short side below zero, a wide pipe.
void addElbowRows() {
    QTest::addColumn<ElbowResult>("result");
    QTest::newRow("defaults") << defaultResult();
    QTest::newRow("odd diameter") << resultOf(101, 1000, 90, 1);
    QTest::newRow("negative short side") << resultOf(100, 30, 90, 1);
    QTest::newRow("wide pipe, three segments") << resultOf(1000, 1500, 90, 2);
    QTest::newRow("no full segment") << resultOf(100, 1000, 45, 0);
    QTest::newRow("straight") << resultOf(100, 1000, 0, 1);
}

// Where marking position k (24 down to 0) lies in the outline: x = L at the first, x = 0 at the last.
std::size_t outlineIndexOfMark(int k) {
    return k == 24 ? 2 : k == 0 ? 26 : std::size_t(3 + 23 - k);
}

bool sameValue(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

Q_DECLARE_METATYPE(ElbowResult)

class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void multipliers_data();
    void multipliers();
    void vertices_data();
    void vertices();
    void heightsFollowTheCosineLaw_data();
    void heightsFollowTheCosineLaw();
    void cutLinePassesTheMarks_data();
    void cutLinePassesTheMarks();
    void cutLineStepCounts_data();
    void cutLineStepCounts();
    void callerFlagsKept_data();
    void callerFlagsKept();
    void callerControlWordKept_data();
    void callerControlWordKept();
};

void TestOutline::multipliers_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("decimal");
    const char* const texts[] = {
        "0",     "0.04166666", "0.08333333", "0.125", "0.16666666", "0.20833333", "0.25",  "0.29166666", "0.33333333",
        "0.375", "0.41666666", "0.45833333", "0.5",   "0.54166666", "0.58333333", "0.625", "0.66666666", "0.70833333",
        "0.75",  "0.79166666", "0.83333333", "0.875", "0.91666666", "0.95833333", "1"};
    for (int k = 0; k <= 24; ++k)
        QTest::addRow("%d/24", k) << k << QByteArray(texts[k]);
}

// Each multiplier is k/24 cut, not rounded, after eight decimals, held as the extended value nearest that decimal.
void TestOutline::multipliers() {
    QFETCH(int, k);
    QFETCH(QByteArray, decimal);
    QVERIFY(sameValue(OutlineMultipliers[std::size_t(k)], decimalValue(decimal)));
}

void TestOutline::vertices_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<QVector<double>>("ordinates");
    const ElbowResult defaults = defaultResult();
    QTest::newRow("defaults") << defaults.DevelopmentLengthMm
                              << QVector<double>(defaults.MarkingOrdinates.begin(), defaults.MarkingOrdinates.end());
    QTest::newRow("negative short side, odd length")
        << 961787.14835306932 << QVector<double>{50.25, 40, 30, 20, 10, 5, 0.5, -0.5, -1, -2, -3, -4, -7.5};
    QTest::newRow("negative zero and a negative length")
        << -123.456 << QVector<double>{-0.0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -0.0};
}

// The 28 vertices in drawing order: the lower edge, the short side, the cutting line from x = L back to 0 with the
// long side in the middle, the other short side and the origin again. The x of the cutting line is L times the
// multiplier in extended precision; every y is a stored ordinate as it is.
void TestOutline::vertices() {
    QFETCH(double, length);
    QFETCH(QVector<double>, ordinates);
    ElbowResult result = sentinelResult();
    result.DevelopmentLengthMm = length;
    std::copy(ordinates.begin(), ordinates.end(), result.MarkingOrdinates.begin());
    const long double L = length;
    const auto& h = result.MarkingOrdinates;

    const DevelopmentOutlinePoints points = developmentOutline(result);

    QVERIFY(sameValue(points[0].x, 0) && sameValue(points[0].y, 0));
    QVERIFY(sameValue(points[1].x, L) && sameValue(points[1].y, 0));
    QVERIFY(sameValue(points[2].x, L) && sameValue(points[2].y, h[12]));
    for (int i = 3; i <= 25; ++i) {
        const int k = 26 - i;
        const long double x = L * decimalValue(cutDecimal(k));
        QVERIFY2(sameValue(points[std::size_t(i)].x, x), qPrintable(u"x of point %1"_s.arg(i)));
        QVERIFY2(sameValue(points[std::size_t(i)].y, h[std::size_t(std::abs(k - 12))]),
                 qPrintable(u"y of point %1"_s.arg(i)));
    }
    QVERIFY(sameValue(points[26].x, 0) && sameValue(points[26].y, h[12]));
    QVERIFY(sameValue(points[27].x, 0) && sameValue(points[27].y, 0));
}

void TestOutline::heightsFollowTheCosineLaw_data() {
    addElbowRows();
}

// The closed form gives back the 13 ordinates that the geometry step formed by its own sums.
void TestOutline::heightsFollowTheCosineLaw() {
    QFETCH(ElbowResult, result);
    for (int i = 0; i <= 12; ++i) {
        const long double height = cutLineHeight(result, 15.0L * i);
        QVERIFY2(std::abs(height - result.MarkingOrdinates[std::size_t(i)]) < 1e-9L,
                 qPrintable(u"ordinate %1: %2 against %3"_s.arg(i)
                                .arg(double(height), 0, 'g', 17)
                                .arg(result.MarkingOrdinates[std::size_t(i)], 0, 'g', 17)));
    }
}

void TestOutline::cutLinePassesTheMarks_data() {
    addElbowRows();
}

// Every marking point of the cut line is the outline's vertex bit for bit; the points between run steadily from
// x = L to 0 and lie between the two sides.
void TestOutline::cutLinePassesTheMarks() {
    QFETCH(ElbowResult, result);
    const DevelopmentOutlinePoints outline = developmentOutline(result);
    constexpr int kPerStep = 8;
    const std::vector<OutlinePoint> line = cutLinePoints(result, kPerStep);
    QCOMPARE(line.size(), std::size_t(24 * kPerStep + 1));
    for (int k = 24; k >= 0; --k) {
        const OutlinePoint& mark = line[std::size_t((24 - k) * kPerStep)];
        const OutlinePoint& vertex = outline[outlineIndexOfMark(k)];
        QVERIFY2(sameValue(mark.x, vertex.x) && sameValue(mark.y, vertex.y), qPrintable(u"mark %1"_s.arg(k)));
    }
    const long double low = std::min(result.LongSideMm, result.ShortSideMm);
    const long double high = std::max(result.LongSideMm, result.ShortSideMm);
    for (std::size_t i = 1; i < line.size(); ++i) {
        QVERIFY(line[i].x < line[i - 1].x);
        QVERIFY(line[i].y >= low - 1e-9L && line[i].y <= high + 1e-9L);
    }
}

void TestOutline::cutLineStepCounts_data() {
    QTest::addColumn<int>("pointsPerStep");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the marks alone") << 1 << true;
    QTest::newRow("the most") << 1000 << true;
    QTest::newRow("none") << 0 << false;
    QTest::newRow("negative") << -3 << false;
    QTest::newRow("too many") << 1001 << false;
}

// One point per step is the marks alone, the outline's cutting line; a count out of range is refused.
void TestOutline::cutLineStepCounts() {
    QFETCH(int, pointsPerStep);
    QFETCH(bool, accepted);
    const ElbowResult result = defaultResult();
    if (!accepted) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cutLinePoints(result, pointsPerStep));
        return;
    }
    const std::vector<OutlinePoint> line = cutLinePoints(result, pointsPerStep);
    QCOMPARE(line.size(), std::size_t(24 * pointsPerStep + 1));
    if (pointsPerStep == 1) {
        const DevelopmentOutlinePoints outline = developmentOutline(result);
        for (std::size_t i = 0; i < line.size(); ++i)
            QVERIFY(sameValue(line[i].x, outline[i + 2].x) && sameValue(line[i].y, outline[i + 2].y));
    }
}

const std::vector<EntryPointCall>& outlineCalls() {
    static const std::vector<EntryPointCall> calls = {
        {"defaults", [] { developmentOutline(defaultResult()); }, "<no error>"},
        {"inexact products",
         [] {
             ElbowResult r;
             r.DevelopmentLengthMm = 0.1;
             developmentOutline(r);
         },
         "<no error>"},
        {"cut line", [] { cutLinePoints(defaultResult(), 7); }, "<no error>"},
    };
    return calls;
}

void TestOutline::callerFlagsKept_data() {
    addCallerFlagRows(outlineCalls());
}

void TestOutline::callerFlagsKept() {
    checkCallerFlagsKept(outlineCalls());
}

void TestOutline::callerControlWordKept_data() {
    addCallerControlWordRows(outlineCalls());
}

void TestOutline::callerControlWordKept() {
    checkCallerControlWordKept(outlineCalls());
}

QTEST_APPLESS_MAIN(TestOutline)
#include "tst_outline.moc"
