// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the assembled elbow and its side view.

#include "calc/assembly.h"
#include "calc/autosegments.h"
#include "calc/error.h"
#include "calc/geometry.h"

#include "support.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace segmentor;
using segmentor::test::bytes;
using segmentor::test::calcErrorOf;

namespace {

ElbowInput elbow(std::int32_t diameter, std::int32_t radius, double angle, std::int32_t segments) {
    ElbowInput input;
    input.DiameterMm = diameter;
    input.WallThicknessMm = 6;
    input.BendRadiusMm = radius;
    input.BendAngleDeg = angle;
    input.FullSegmentCount = segments;
    input.CutAllowanceMm = 3;
    return input;
}

ElbowResult geometryOf(const ElbowInput& input) {
    ElbowResult result;
    ComputeHalfSegmentGeometry(input, result);
    return result;
}

long double radians(long double degrees) {
    return degrees * std::numbers::pi_v<long double> / 180;
}

bool near(long double actual, long double expected) {
    return std::fabs(actual - expected) <= 1e-12L * std::max(1.0L, std::fabs(expected));
}

QByteArray shown(long double actual, long double expected) {
    return QByteArray::number(double(actual), 'g', 17) + " instead of " + QByteArray::number(double(expected), 'g', 17);
}

// The direction of a weld or face line, from its inside end to its outside end, in degrees.
long double directionDeg(const AssemblyPoint& inside, const AssemblyPoint& outside) {
    return std::atan2(outside.y - inside.y, outside.x - inside.x) * 180 / std::numbers::pi_v<long double>;
}

void addElbowColumns() {
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("radius");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("segments");
}

// The elbow of the current row of a table with those columns.
ElbowInput fetchedElbow() {
    QFETCH(int, diameter);
    QFETCH(int, radius);
    QFETCH(double, angle);
    QFETCH(int, segments);
    return elbow(diameter, radius, angle, segments);
}

void addElbowRows() {
    QTest::newRow("530, R 750, 90°, 3") << 530 << 750 << 90.0 << 3;
    QTest::newRow("159, R 225, 90°, 2") << 159 << 225 << 90.0 << 2;
    QTest::newRow("1420, R 2130, 45°, 1") << 1420 << 2130 << 45.0 << 1;
    QTest::newRow("219, R 300, 60°, 0") << 219 << 300 << 60.0 << 0;
    QTest::newRow("100, R 1000, 179°, 7") << 100 << 1000 << 179.0 << 7;
    QTest::newRow("57, R 57, -30°, 4 (the other way)") << 57 << 57 << -30.0 << 4;
    QTest::newRow("100, R 50 (R = D/2), 90°, 1") << 100 << 50 << 90.0 << 1;
}

// Every function on an elbow it assembles, on a subnormal angle, and on one it refuses.
const std::vector<segmentor::test::EntryPointCall>& entryPointCalls() {
    static const std::vector<segmentor::test::EntryPointCall> calls = [] {
        const ElbowInput odd = elbow(325, 1200, 37.3, 3);
        const ElbowInput tiny = elbow(100, 1000, 1e-320, 1);
        const ElbowInput refused = elbow(100, 1000, 180, 1);
        const ElbowResult result = geometryOf(odd);
        const QByteArray refusal = "Сборка отвода невозможна: угол поворота должен быть меньше 180°";
        return std::vector<segmentor::test::EntryPointCall>{
            {"turnPerWeldDeg", [odd] { turnPerWeldDeg(odd); }, "<no error>"},
            {"centreToEndMm", [odd] { centreToEndMm(odd); }, "<no error>"},
            {"centreToEndMm, subnormal angle", [tiny] { centreToEndMm(tiny); }, "<no error>"},
            {"fullSegmentLengths", [odd, result] { fullSegmentLengths(odd, result); }, "<no error>"},
            {"sideView", [odd, result] { sideView(odd, result); }, "<no error>"},
            {"sideView, subnormal angle", [tiny] { sideView(tiny, geometryOf(tiny)); }, "<no error>"},
            {"sideView, refused", [refused, result] { sideView(refused, result); }, refusal},
        };
    }();
    return calls;
}

} // namespace

class TestAssembly : public QObject {
    Q_OBJECT

private slots:
    // Each number against its closed form, computed here from the inputs alone.
    void matchesTheClosedForms_data() {
        addElbowColumns();
        addElbowRows();
    }
    void matchesTheClosedForms() {
        const ElbowInput input = fetchedElbow();
        const ElbowResult result = geometryOf(input);
        const std::int32_t diameter = input.DiameterMm;
        const std::int32_t radius = input.BendRadiusMm;
        const double angle = input.BendAngleDeg;
        const std::int32_t segments = input.FullSegmentCount;
        const long double r = radius;
        const long double halfD = diameter / 2.0L;
        const long double turn = angle / (segments + 1.0L);
        const long double t = std::tan(radians(turn / 2));

        QCOMPARE(weldCount(input), segments + 1);
        QVERIFY2(near(turnPerWeldDeg(input), turn), shown(turnPerWeldDeg(input), turn).constData());
        const long double centreToEnd = r * std::tan(radians(angle / 2.0L));
        QVERIFY2(near(centreToEndMm(input), centreToEnd), shown(centreToEndMm(input), centreToEnd).constData());
        const PieceLengths full = fullSegmentLengths(input, result);
        QVERIFY2(near(full.outsideMm, 2 * t * (r + halfD)), shown(full.outsideMm, 2 * t * (r + halfD)).constData());
        QVERIFY2(near(full.insideMm, 2 * t * (r - halfD)), shown(full.insideMm, 2 * t * (r - halfD)).constData());
        const PieceLengths end = endPieceLengths(input, result);
        QVERIFY2(near(end.outsideMm, t * (r + halfD)), shown(end.outsideMm, t * (r + halfD)).constData());
        QVERIFY2(near(end.insideMm, t * (r - halfD)), shown(end.insideMm, t * (r - halfD)).constData());
    }

    // The side view: n + 2 pieces from the first face on the x axis to the last face at the bend angle; neighbours
    // share their weld's points exactly, each weld line turns from the one before by A / (n + 1), and each piece's
    // outside and inside edges have the lengths above.
    void drawsTheSideView_data() {
        addElbowColumns();
        addElbowRows();
    }
    void drawsTheSideView() {
        const ElbowInput input = fetchedElbow();
        const ElbowResult result = geometryOf(input);
        const std::vector<AssemblyPiece> pieces = sideView(input, result);
        const long double radius = input.BendRadiusMm;
        const long double angle = input.BendAngleDeg;
        const int segments = input.FullSegmentCount;
        QCOMPARE(int(pieces.size()), segments + 2);

        const long double halfD = input.DiameterMm / 2.0L;
        const AssemblyPiece& first = pieces.front();
        QCOMPARE(first[0].x, radius - halfD);
        QCOMPARE(first[0].y, 0.0L);
        QCOMPARE(first[1].x, radius + halfD);
        QCOMPARE(first[1].y, 0.0L);
        const AssemblyPiece& last = pieces.back();
        const long double a = radians(angle);
        QVERIFY(near(last[2].x, (radius + halfD) * std::cos(a)) && near(last[2].y, (radius + halfD) * std::sin(a)));
        QVERIFY(near(last[3].x, (radius - halfD) * std::cos(a)) && near(last[3].y, (radius - halfD) * std::sin(a)));

        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            const QByteArray at = "weld " + QByteArray::number(int(i + 1));
            QVERIFY2(pieces[i][2].x == pieces[i + 1][1].x && pieces[i][2].y == pieces[i + 1][1].y, at.constData());
            QVERIFY2(pieces[i][3].x == pieces[i + 1][0].x && pieces[i][3].y == pieces[i + 1][0].y, at.constData());
        }
        // The weld lines lie at A / (2n + 2), then every A / (n + 1) further, with the faces at 0 and A.
        const long double turn = angle / (segments + 1.0L);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const long double expected = i == 0 ? 0 : turn / 2 + turn * (i - 1);
            const long double direction = directionDeg(pieces[i][0], pieces[i][1]);
            QVERIFY2(std::fabs(direction - expected) < 1e-9L, shown(direction, expected).constData());
        }
        const PieceLengths full = fullSegmentLengths(input, result);
        const PieceLengths end = endPieceLengths(input, result);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const bool isEnd = i == 0 || i + 1 == pieces.size();
            const long double outside = std::hypot(pieces[i][2].x - pieces[i][1].x, pieces[i][2].y - pieces[i][1].y);
            const long double inside = std::hypot(pieces[i][3].x - pieces[i][0].x, pieces[i][3].y - pieces[i][0].y);
            QVERIFY2(near(outside, std::fabs(isEnd ? end.outsideMm : full.outsideMm)),
                     shown(outside, full.outsideMm).constData());
            QVERIFY2(near(inside, std::fabs(isEnd ? end.insideMm : full.insideMm)),
                     shown(inside, full.insideMm).constData());
        }
    }

    // An elbow that cannot be put together is refused by every function, with the reason.
    void refusesWhatCannotBeAssembled_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QByteArray>("error");
        const QByteArray angle = "Сборка отвода невозможна: угол поворота должен быть меньше 180°";
        const QByteArray radius = "Сборка отвода невозможна: радиус поворота должен быть не меньше половины диаметра";
        const QByteArray count = "Сборка отвода невозможна: число полных сегментов должно быть не меньше нуля";
        const QByteArray tooMany = "Сборка отвода невозможна: число полных сегментов должно быть не больше 1073741822";
        QTest::newRow("180°") << 100 << 1000 << 180.0 << 3 << angle;
        QTest::newRow("-180°") << 100 << 1000 << -180.0 << 3 << angle;
        QTest::newRow("270°") << 100 << 1000 << 270.0 << 3 << angle;
        QTest::newRow("NaN") << 100 << 1000 << std::numeric_limits<double>::quiet_NaN() << 3 << angle;
        QTest::newRow("R below D/2") << 101 << 50 << 90.0 << 3 << radius;
        QTest::newRow("no diameter") << 0 << 1000 << 90.0 << 3
                                     << QByteArray("Сборка отвода невозможна: диаметр трубы должен быть больше нуля");
        QTest::newRow("negative diameter")
            << -100 << 1000 << 90.0 << 3
            << QByteArray("Сборка отвода невозможна: диаметр трубы должен быть больше нуля");
        QTest::newRow("negative R") << 100 << -1000 << 90.0 << 3 << radius;
        QTest::newRow("-1 segments") << 100 << 1000 << 90.0 << -1 << count;
        QTest::newRow("fewest segments") << 100 << 1000 << 90.0 << std::numeric_limits<std::int32_t>::min() << count;
        QTest::newRow("more than the geometry counts") << 100 << 1000 << 90.0 << kMostAutoSegments + 1 << tooMany;
        QTest::newRow("most segments") << 100 << 1000 << 90.0 << std::numeric_limits<std::int32_t>::max() << tooMany;
    }
    void refusesWhatCannotBeAssembled() {
        QFETCH(int, diameter);
        QFETCH(int, radius);
        QFETCH(double, angle);
        QFETCH(int, segments);
        QFETCH(QByteArray, error);
        const ElbowInput input = elbow(diameter, radius, angle, segments);
        const ElbowResult result;
        QCOMPARE(bytes(calcErrorOf([&] { weldCount(input); })), error);
        QCOMPARE(bytes(calcErrorOf([&] { turnPerWeldDeg(input); })), error);
        QCOMPARE(bytes(calcErrorOf([&] { centreToEndMm(input); })), error);
        QCOMPARE(bytes(calcErrorOf([&] { fullSegmentLengths(input, result); })), error);
        QCOMPARE(bytes(calcErrorOf([&] { endPieceLengths(input, result); })), error);
        QCOMPARE(bytes(calcErrorOf([&] { sideView(input, result); })), error);
    }

    // The side view draws at most kMostDrawnSegments full segments; the numbers are given for every count the geometry
    // takes.
    void drawsABoundedNumberOfPieces() {
        ElbowInput input = elbow(100, 1000, 90, kMostDrawnSegments);
        QCOMPARE(int(sideView(input, geometryOf(input)).size()), kMostDrawnSegments + 2);
        input.FullSegmentCount = kMostDrawnSegments + 1;
        QCOMPARE(bytes(calcErrorOf([&] { sideView(input, geometryOf(input)); })),
                 QByteArray("Сборка отвода невозможна: больше 10000 полных сегментов не изобразить"));
        input.FullSegmentCount = kMostAutoSegments;
        QCOMPARE(weldCount(input), kMostAutoSegments + 1);
    }

    // Every entry point, whatever it ends with, gives the caller back its floating-point flags and control words.
    void callerFlagsKept_data() { segmentor::test::addCallerFlagRows(entryPointCalls()); }
    void callerFlagsKept() { segmentor::test::checkCallerFlagsKept(entryPointCalls()); }
    void callerControlWordKept_data() { segmentor::test::addCallerControlWordRows(entryPointCalls()); }
    void callerControlWordKept() { segmentor::test::checkCallerControlWordKept(entryPointCalls()); }
};

QTEST_APPLESS_MAIN(TestAssembly)
#include "tst_assembly.moc"
