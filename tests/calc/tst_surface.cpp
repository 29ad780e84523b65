// SPDX-License-Identifier: GPL-3.0-or-later
// The development on the outside, the mean line or the inside of the pipe.

#include "calc/command.h"
#include "calc/error.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/surface.h"

#include <QtTest>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace segmentor;

Q_DECLARE_METATYPE(segmentor::DevelopedSurface)

namespace {

ElbowInput elbow(std::int32_t diameter, double wall) {
    ElbowInput input;
    input.DiameterMm = diameter;
    input.WallThicknessMm = wall;
    input.BendRadiusMm = 750;
    input.BendAngleDeg = 90;
    input.FullSegmentCount = 3;
    input.CutAllowanceMm = 3;
    return input;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestSurface : public QObject {
    Q_OBJECT

private slots:
    // The strip is the development length formula on the surface's diameter, and its ordinates are the geometry's for
    // that diameter, bit for bit; the wall, radius, angle, segments and allowance stay the input's.
    void developsOnTheSurfaceDiameter_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("wall");
        QTest::addColumn<DevelopedSurface>("surface");
        QTest::addColumn<double>("expectedDiameter");
        QTest::newRow("530 x 8 outside") << 530 << 8.0 << DevelopedSurface::Outside << 530.0;
        QTest::newRow("530 x 8 mean") << 530 << 8.0 << DevelopedSurface::Mean << 522.0;
        QTest::newRow("530 x 8 inside") << 530 << 8.0 << DevelopedSurface::Inside << 514.0;
        QTest::newRow("159 x 4,5 mean") << 159 << 4.5 << DevelopedSurface::Mean << 154.5;
        QTest::newRow("159 x 4,5 inside") << 159 << 4.5 << DevelopedSurface::Inside << 150.0;
    }
    void developsOnTheSurfaceDiameter() {
        QFETCH(int, diameter);
        QFETCH(double, wall);
        QFETCH(DevelopedSurface, surface);
        QFETCH(double, expectedDiameter);
        const ElbowInput input = elbow(diameter, wall);
        QCOMPARE(developedDiameterMm(input, surface), static_cast<long double>(expectedDiameter));

        const ElbowResult developed = developedResult(input, surface);
        const double length = static_cast<double>(static_cast<long double>(expectedDiameter) * 3.14159265L);
        QVERIFY(sameBits(developed.DevelopmentLengthMm, length));
        ElbowResult expected;
        ComputeHalfSegmentGeometry(static_cast<long double>(expectedDiameter), input, expected);
        ComputeSheetMaterial(input, expected);
        for (std::size_t i = 0; i < expected.MarkingOrdinates.size(); ++i)
            QVERIFY2(sameBits(developed.MarkingOrdinates[i], expected.MarkingOrdinates[i]),
                     QByteArray::number(int(i)).constData());
        QVERIFY(sameBits(developed.SheetMassKg, expected.SheetMassKg));
    }

    // A whole effective diameter develops as the same pipe typed with that diameter would: one geometry, no second
    // formula.
    void aWholeDiameterDevelopsAsThatPipe() {
        const ElbowResult mean = developedResult(elbow(530, 8), DevelopedSurface::Mean);
        ElbowResult typed;
        ComputeHalfSegmentGeometry(elbow(522, 8), typed);
        QVERIFY(sameBits(mean.LongSideMm, typed.LongSideMm));
        QVERIFY(sameBits(mean.ShortSideMm, typed.ShortSideMm));
        for (std::size_t i = 0; i < typed.MarkingOrdinates.size(); ++i)
            QVERIFY(sameBits(mean.MarkingOrdinates[i], typed.MarkingOrdinates[i]));
    }

    // The outside is the calculation itself.
    void theOutsideIsTheCalculation() {
        ElbowInput input;
        ElbowResult calculated;
        NoDisplay display;
        runCalculation({"159", "4,5", "300", "45", "2", "2,5"}, ',', "t", input, calculated, display);
        const ElbowResult outside = developedResult(input, DevelopedSurface::Outside);
        QCOMPARE(std::memcmp(&outside, &calculated, sizeof outside), 0);
    }

    void refusesASurfaceWithoutDiameter_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("wall");
        QTest::addColumn<DevelopedSurface>("surface");
        QTest::addColumn<QString>("message");
        const QString mean = u"Развертка по средней линии невозможна: "_s;
        const QString inside = u"Развертка по внутреннему диаметру невозможна: "_s;
        QTest::newRow("mean, no wall") << 100 << 0.0 << DevelopedSurface::Mean
                                       << mean + u"толщина стенки должна быть больше нуля"_s;
        QTest::newRow("inside, negative wall")
            << 100 << -2.0 << DevelopedSurface::Inside << inside + u"толщина стенки должна быть больше нуля"_s;
        QTest::newRow("mean, NaN wall") << 100 << std::nan("") << DevelopedSurface::Mean
                                        << mean + u"толщина стенки должна быть больше нуля"_s;
        QTest::newRow("mean, wall as the diameter")
            << 100 << 100.0 << DevelopedSurface::Mean << mean + u"толщина стенки должна быть меньше диаметра"_s;
        QTest::newRow("inside, half the diameter")
            << 100 << 50.0 << DevelopedSurface::Inside << inside + u"две толщины стенки должны быть меньше диаметра"_s;
        QTest::newRow("mean, negative diameter")
            << -10 << 1.0 << DevelopedSurface::Mean << mean + u"толщина стенки должна быть меньше диаметра"_s;
    }
    void refusesASurfaceWithoutDiameter() {
        QFETCH(int, diameter);
        QFETCH(double, wall);
        QFETCH(DevelopedSurface, surface);
        QFETCH(QString, message);
        try {
            developedResult(elbow(diameter, wall), surface);
            QFAIL("no error");
        } catch (const CalcError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    // The outside takes any wall, as the calculation does.
    void theOutsideTakesAnyWall() {
        QCOMPARE(developedDiameterMm(elbow(100, 0), DevelopedSurface::Outside), 100.0L);
        QCOMPARE(developedDiameterMm(elbow(100, 150), DevelopedSurface::Outside), 100.0L);
    }

    void notes_data() {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("wall");
        QTest::addColumn<DevelopedSurface>("surface");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("note");
        QTest::newRow("outside") << 530 << 8.0 << DevelopedSurface::Outside << ',' << QString();
        QTest::newRow("mean") << 530 << 8.0 << DevelopedSurface::Mean << ','
                              << u"Развертка по средней линии, Ø 522 мм"_s;
        QTest::newRow("inside, fractional")
            << 159 << 4.25 << DevelopedSurface::Inside << ',' << u"Развертка по внутреннему диаметру, Ø 150,5 мм"_s;
        QTest::newRow("mean, point") << 159 << 4.5 << DevelopedSurface::Mean << '.'
                                     << u"Развертка по средней линии, Ø 154.5 мм"_s;
        QTest::newRow("mean, tenth") << 100 << 0.1 << DevelopedSurface::Mean << ','
                                     << u"Развертка по средней линии, Ø 99,9 мм"_s;
    }
    void notes() {
        QFETCH(int, diameter);
        QFETCH(double, wall);
        QFETCH(DevelopedSurface, surface);
        QFETCH(char, separator);
        QFETCH(QString, note);
        QCOMPARE(QString::fromStdString(surfaceNote(elbow(diameter, wall), surface, separator)), note);
    }

    void names() {
        for (const DevelopedSurface surface :
             {DevelopedSurface::Outside, DevelopedSurface::Mean, DevelopedSurface::Inside})
            QCOMPARE(surfaceNamed(surfaceName(surface)), surface);
        QCOMPARE(surfaceName(DevelopedSurface::Mean), "mean");
        QVERIFY(!surfaceNamed("Mean"));
        QVERIFY(!surfaceNamed(""));
    }
};

QTEST_APPLESS_MAIN(TestSurface)
#include "tst_surface.moc"
