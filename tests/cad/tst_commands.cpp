// SPDX-License-Identifier: GPL-3.0-or-later
#include "expected_outline.h"

#include "cad/commands.h"
#include "calc/command.h"

#include <QtTest>

#include <clocale>
#include <vector>

using namespace Qt::StringLiterals;

using namespace segmentor;

Q_DECLARE_METATYPE(std::string)

namespace {

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// The outline command as the CAD command line takes it: "_pline", the points "x,y" and the final empty input.
QByteArray plineText(const QStringList& points) {
    return (u"_pline\r"_s + points.join(u'\r') + u"\r\r"_s).toLatin1();
}

// A result with the given development length and ordinates and nothing else.
ElbowResult outlineResult(double length, const std::array<double, 13>& ordinates) {
    ElbowResult result;
    result.DevelopmentLengthMm = length;
    result.MarkingOrdinates = ordinates;
    return result;
}

ElbowResult calculated(const ElbowTexts& texts) {
    ElbowInput input;
    ElbowResult result;
    NoDisplay display;
    runCalculation(texts, ',', "Сегментор", input, result, display);
    return result;
}

// The x text of the point whose x is L times k/24 (points 3 to 25 of the outline).
QByteArray xOfMultiplier(const std::string& outline, int k) {
    const QByteArrayList inputs = bytes(outline).split('\r');
    return inputs[1 + 26 - k].split(',').first();
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void outline_data();
    void outline();
    void extendedProducts_data();
    void extendedProducts();
    void exponentFormKeepsPoints();
    void sameTextsUnderAnyLocale();
    void script();
};

// The default section window's elbow: 28 whole-millimetre points, 213 characters with 30 carriage returns.
void TestCommands::defaults() {
    const auto commands = cad::BuildSketchCommands(calculated({"100", "1", "1000", "90", "1", "3"}));
    QStringList points;
    for (const auto& [x, y] : test::kDefaultOutlineVertices)
        points << u"%1,%2"_s.arg(x).arg(y);
    const QByteArray expected = plineText(points);
    QCOMPARE(bytes(commands[0]), expected);
    QCOMPARE(commands[0].size(), std::size_t(213));
    QCOMPARE(bytes(commands[0]).count('\r'), 30);
    QCOMPARE(bytes(commands[1]), QByteArray("_.zoom _e\r"));
    QCOMPARE(bytes(commands[2]), QByteArray("_regenall\r"));
}

void TestCommands::outline_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<QVector<double>>("ordinates");
    QTest::addColumn<QByteArray>("expected");
    // L = 240 puts the points 10 mm apart; the cut multipliers lose less than 10^-5 mm there.
    QTest::newRow("negative short side, halves away from zero")
        << 240.0 << QVector<double>{12.49, 11.5, 10.5, 9.5,  2.5, 0.5, 0.4999999999999999, -0.4999999999999999,
                                    -0.5,  -1.5, -2.5, -5.5, -7.5}
        << plineText({u"0,0"_s,    u"240,0"_s,  u"240,-8"_s, u"230,-6"_s, u"220,-3"_s, u"210,-2"_s, u"200,-1"_s,
                      u"190,0"_s,  u"180,0"_s,  u"170,1"_s,  u"160,3"_s,  u"150,10"_s, u"140,11"_s, u"130,12"_s,
                      u"120,12"_s, u"110,12"_s, u"100,11"_s, u"90,10"_s,  u"80,3"_s,   u"70,1"_s,   u"60,0"_s,
                      u"50,0"_s,   u"40,-1"_s,  u"30,-2"_s,  u"20,-3"_s,  u"10,-6"_s,  u"0,-8"_s,   u"0,0"_s});
    QTest::newRow("negative zeros are written 0")
        << -0.0 << QVector<double>{-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0}
        << plineText({u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s,
                      u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s,
                      u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s,
                      u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s});
    // From 10^8 mm on, the exponent form with 8 significant digits and "." between its digits.
    QTest::newRow("exponent form") << 123456789.0 << QVector<double>{2e8, 199999995, 99999999.5, 99999999.4, 4,  5,   6,
                                                                     7,   8,         9,          10,         11, -3e9}
                                   << plineText({u"0,0"_s,
                                                 u"1.2345679E8,0"_s,
                                                 u"1.2345679E8,-3E9"_s,
                                                 u"1.1831276E8,11"_s,
                                                 u"1.1316872E8,10"_s,
                                                 u"1.0802469E8,9"_s,
                                                 u"1.0288066E8,8"_s,
                                                 u"97736624,7"_s,
                                                 u"92592592,6"_s,
                                                 u"87448558,5"_s,
                                                 u"82304525,4"_s,
                                                 u"77160493,99999999"_s,
                                                 u"72016460,1E8"_s,
                                                 u"66872427,2E8"_s,
                                                 u"61728395,2E8"_s,
                                                 u"56584361,2E8"_s,
                                                 u"51440328,1E8"_s,
                                                 u"46296296,99999999"_s,
                                                 u"41152263,4"_s,
                                                 u"36008229,5"_s,
                                                 u"30864197,6"_s,
                                                 u"25720164,7"_s,
                                                 u"20576131,8"_s,
                                                 u"15432099,9"_s,
                                                 u"10288065,10"_s,
                                                 u"5144032,11"_s,
                                                 u"0,-3E9"_s,
                                                 u"0,0"_s});
}

// Every converted cell is the stored value rounded to whole millimetres, halves away from zero, never "-0".
void TestCommands::outline() {
    QFETCH(double, length);
    QFETCH(QVector<double>, ordinates);
    QFETCH(QByteArray, expected);
    std::array<double, 13> h{};
    std::copy(ordinates.begin(), ordinates.end(), h.begin());
    QCOMPARE(bytes(cad::BuildSketchCommands(outlineResult(length, h))[0]), expected);
}

void TestCommands::extendedProducts_data() {
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("x");
    // L times the multiplier lies just below a half in extended precision and rounds to the half as a double.
    QTest::newRow("14/24, extended product") << 961787.14835306932 << 14 << QByteArray("561042");
    QTest::newRow("8/24, extended product") << 3150847.5315084751 << 8 << QByteArray("1050282");
    // The multiplier is cut: 16/24 rounded to 0.66666667 would give 283 here.
    QTest::newRow("16/24, cut multiplier") << 423.75000423749998 << 16 << QByteArray("282");
    QTest::newRow("14/24, cut multiplier") << 90.000000514285702 << 14 << QByteArray("52");
}

void TestCommands::extendedProducts() {
    QFETCH(double, length);
    QFETCH(int, k);
    QFETCH(QByteArray, x);
    QCOMPARE(xOfMultiplier(cad::BuildSketchCommands(outlineResult(length, {}))[0], k), x);
}

// A half-segment angle of 90 degrees gives ordinates of some 10^22 mm: the exponent form, with "." inside the
// numbers so that every point still holds exactly one comma, the one between x and y.
void TestCommands::exponentFormKeepsPoints() {
    const std::string outline = cad::BuildSketchCommands(calculated({"100", "1", "1000", "180", "0", "3"}))[0];
    QVERIFY(bytes(outline).contains("E22"));
    const QByteArrayList inputs = bytes(outline).split('\r');
    QCOMPARE(inputs.size(), 31); // the command, 28 points, the empty input and what follows the last Enter
    for (int i = 1; i <= 28; ++i)
        QCOMPARE(inputs[i].count(','), 1);
}

void TestCommands::sameTextsUnderAnyLocale() {
    const ElbowResult result = outlineResult(123456789.5, {1.5e9, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13.5});
    const auto inC = cad::BuildSketchCommands(result);
    // The users' locale, whose decimal separator is ",": Windows names it by the language.
#ifdef _WIN32
    QVERIFY(std::setlocale(LC_ALL, "Russian") != nullptr);
#else
    QVERIFY(std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr);
#endif
    const auto inRussian = cad::BuildSketchCommands(result);
    std::setlocale(LC_ALL, "C");
    QVERIFY(bytes(inC[0]).contains("1.5E9"));
    QCOMPARE(bytes(inRussian[0]), bytes(inC[0]));
}

// A CAD script holds one input a line: every Enter of the texts becomes CR LF, and nothing else changes.
void TestCommands::script() {
    const std::array<std::string, 3> commands = {"_pline\r0,0\r1,0\r\r", "_.zoom _e\r", "_regenall\r"};
    QCOMPARE(bytes(cad::sketchScript(commands)), QByteArray("_pline\r\n0,0\r\n1,0\r\n\r\n_.zoom _e\r\n_regenall\r\n"));
}

QTEST_APPLESS_MAIN(TestCommands)
#include "tst_commands.moc"
