// SPDX-License-Identifier: GPL-3.0-or-later
// The CAD host's command line and its drawings, without the bus and without windows; and the program's own command
// line, whose help and version need no display.

#include "outline.h"
#include "program_run.h"

#include "cadhost/drawing.h"

#include <QSignalSpy>
#include <QtTest>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace segmentor::cadhost;
using namespace segmentor::cadhost::test;

// Drives the CAD host's command line in-process: a test that needs a drawing makes its own
// Drawings, sends texts with sendCommand, and then looks at the polylines, the prompt, the pending
// points and the signals that came of them. A refusal arrives as a CommandRejected, whose message
// is compared word for word. State lives in the Drawing between texts, so a polyline may be begun
// in one text and ended in another. Slots ending in _data fill the table for the slot of the same
// name. The last test runs the built program instead. The declarations here let such tables carry
// these types.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(segmentor::cadhost::Polyline)
Q_DECLARE_METATYPE(segmentor::cadhost::CommandLine::Prompt)

namespace {

// The message of the CommandRejected that sending `text` throws; nothing when it is taken.
std::optional<std::string> rejectionOf(Drawing& drawing, const std::string& text) {
    // Only CommandRejected is caught. Any other exception leaves the helper and fails the test
    // instead of passing for a refusal.
    try {
        drawing.sendCommand(text);
    } catch (const CommandRejected& rejected) {
        return std::string(rejected.what());
    }
    return std::nullopt;
}

// The marker keeps a text that was taken apart from one refused with an empty message, and keeps
// both sides of QCOMPARE readable on failure.
QByteArray shown(const std::optional<std::string>& message) {
    return message ? QByteArray::fromStdString(*message) : QByteArray("<taken>");
}

// The text in pieces of `size` characters (the last may be shorter).
std::vector<std::string> piecesOf(const std::string& text, std::size_t size) {
    // The size must not be zero, or the loop would never advance.
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size(); at += size)
        pieces.push_back(text.substr(at, size));
    return pieces;
}

// The text cut after every carriage return.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The carriage return stays at the end of its piece, and text after the last one is left out.
    // The default outline loses nothing by this, since it ends with a carriage return.
    for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start + 1));
    return pieces;
}

} // namespace

// Tests share no state: those that need drawings make their own, so numbering starts at Чертеж1
// each time and the order of the slots does not matter.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void defaultOutlineGivesItsVertices();
    void textArrivesInPieces_data();
    void textArrivesInPieces();
    void eachSeparatorIsEnter_data();
    void eachSeparatorIsEnter();
    void commandNames_data();
    void commandNames();
    void numbers_data();
    void numbers();
    void numbersIgnoreTheLocale();
    void rejections_data();
    void rejections();
    void rejectionDropsTheRestAndTheCommand();
    void inputOfTheLongestLengthIsTaken();
    void textInUtf16IsBoundByItsUtf8_data();
    void textInUtf16IsBoundByItsUtf8();
    void textAnnouncesItsPolylinesOnce_data();
    void textAnnouncesItsPolylinesOnce();
    void drawingHoldsAtMostItsBound_data();
    void drawingHoldsAtMostItsBound();
    void emptyInputAtTheCommandPromptDoesNothing();
    void polylineOfFewerThanTwoPointsAddsNothing();
    void overlongPolylineIsRejected();
    void zoomAndRegenerationReachTheViews();
    void newDrawingsAreNumberedAndActive();
    void tooManyDrawingsAreRejected();
    void closingChoosesTheNextActive_data();
    void closingChoosesTheNextActive();
    void extentsOfPolylines();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
};

void TestCommandLine::defaultOutlineGivesItsVertices() {
    // The text as the calculator builds it: 213 characters, 30 of them carriage returns.
    QCOMPARE(kDefaultOutlineCommand.size(), std::size_t(213));
    // Thirty inputs: the command's name, 28 vertices and the empty input that ends the polyline.
    QCOMPARE(std::count(kDefaultOutlineCommand.begin(), kDefaultOutlineCommand.end(), '\r'), 30);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    // The spy is connected before the first text, so it counts the signals of all three; only the
    // outline adds a polyline, hence one.
    QSignalSpy added(&drawing, &Drawing::polylinesAdded);
    for (const std::string& text : {kDefaultOutlineCommand, kZoomExtentsCommand, kRegenerateCommand})
        QCOMPARE(shown(rejectionOf(drawing, text)), QByteArray("<taken>"));
    QCOMPARE(added.count(), 1);
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
    QCOMPARE(drawing.polylines().front(), kDefaultOutline);
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
    QCOMPARE(drawings.count(), 1);
}

void TestCommandLine::textArrivesInPieces_data() {
    QTest::addColumn<std::vector<std::string>>("pieces");
    QTest::newRow("one character at a time") << piecesOf(kDefaultOutlineCommand, 1);
    QTest::newRow("seven characters at a time") << piecesOf(kDefaultOutlineCommand, 7);
    QTest::newRow("one input at a time") << linesOf(kDefaultOutlineCommand);
    // Joins to _pline, 0,0, 314,0 and 314,394: the name and two of the numbers are cut, so
    // unfinished input has to wait in the command line for the next text.
    QTest::newRow("cut inside a number") << std::vector<std::string>{"_pl", "ine\r0,0\r31", "4,0\r314,3", "94\r\r"};
}

void TestCommandLine::textArrivesInPieces() {
    QFETCH(std::vector<std::string>, pieces);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    std::string sent;
    for (const std::string& piece : pieces) {
        drawing.sendCommand(piece);
        sent += piece;
    }
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
    // Three rows join to the whole outline and one to a short polyline of its own, so the joined
    // text decides which vertices to expect.
    if (sent == kDefaultOutlineCommand)
        QCOMPARE(drawing.polylines().front(), kDefaultOutline);
    else
        QCOMPARE(drawing.polylines().front(), (Polyline{{0, 0}, {314, 0}, {314, 394}}));
}

void TestCommandLine::eachSeparatorIsEnter_data() {
    QTest::addColumn<std::string>("text");
    QTest::newRow("carriage returns") << std::string("_pline\r1,2\r-3,4.5\r\r");
    QTest::newRow("line feeds") << std::string("_pline\n1,2\n-3,4.5\n\n");
    // Two blanks at the end: the first finishes the point -3,4.5 and the second is the empty input
    // that ends the polyline.
    QTest::newRow("blanks") << std::string("_pline 1,2 -3,4.5  ");
    QTest::newRow("mixed") << std::string("_pline 1,2\n-3,4.5\r ");
}

void TestCommandLine::eachSeparatorIsEnter() {
    QFETCH(std::string, text);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    drawing.sendCommand(text);
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
    QCOMPARE(drawing.polylines().front(), (Polyline{{1, 2}, {-3, 4.5}}));
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
}

void TestCommandLine::commandNames_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<CommandLine::Prompt>("prompt");
    QTest::addColumn<int>("drawings");
    QTest::newRow("_pline") << std::string("_pline") << CommandLine::Prompt::PolylinePoint << 1;
    QTest::newRow("PLINE") << std::string("PLINE") << CommandLine::Prompt::PolylinePoint << 1;
    // The prefixes . and _ are taken in either order, and letter case does not matter.
    QTest::newRow("._PLine") << std::string("._PLine") << CommandLine::Prompt::PolylinePoint << 1;
    QTest::newRow("_.zoom") << std::string("_.zoom") << CommandLine::Prompt::ZoomOption << 1;
    QTest::newRow("Zoom") << std::string("Zoom") << CommandLine::Prompt::ZoomOption << 1;
    // The count of 2 shows that a new drawing was made, while the drawing that got the command is
    // back at its command prompt.
    QTest::newRow("_qnew") << std::string("_qnew") << CommandLine::Prompt::Command << 2;
    QTest::newRow(".QNEW") << std::string(".QNEW") << CommandLine::Prompt::Command << 2;
    QTest::newRow("_RegenAll") << std::string("_RegenAll") << CommandLine::Prompt::Command << 1;
}

void TestCommandLine::commandNames() {
    QFETCH(std::string, input);
    QFETCH(CommandLine::Prompt, prompt);
    QFETCH(int, drawings);
    Drawings all;
    Drawing& drawing = all.create();
    drawing.sendCommand(input + "\r");
    QCOMPARE(drawing.commandLine().prompt(), prompt);
    QCOMPARE(all.count(), drawings);
}

void TestCommandLine::numbers_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<Point>("point");
    QTest::newRow("whole") << std::string("314,394") << Point{314, 394};
    QTest::newRow("signs") << std::string("-5,+7") << Point{-5, 7};
    QTest::newRow("fractions") << std::string("0.5,-12.25") << Point{0.5, -12.25};
    QTest::newRow("no digit before the point") << std::string(".5,-.25") << Point{0.5, -0.25};
    QTest::newRow("no digit after the point") << std::string("5.,-3.") << Point{5, -3};
    QTest::newRow("exponent form") << std::string("1.2345679E8,394") << Point{123456790, 394};
    QTest::newRow("exponent with signs") << std::string("2.5e-1,-1E+3") << Point{0.25, -1000};
    // The limit itself is taken; 1.1e30 is among the rejections.
    QTest::newRow("largest coordinate") << std::string("1e30,-1E30") << Point{1e30, -1e30};
    // A subnormal value that a double still holds is read, whereas 1e-400 in the rejections, which
    // rounds to zero, is refused.
    QTest::newRow("smallest double") << std::string("4.9406564584124654e-324,0") << Point{4.9406564584124654e-324, 0};
}

void TestCommandLine::numbers() {
    QFETCH(std::string, input);
    QFETCH(Point, point);
    const Point read = parsePoint(input);
    QCOMPARE(read.x, point.x);
    QCOMPARE(read.y, point.y);
}

void TestCommandLine::numbersIgnoreTheLocale() {
    // The users' locale writes a decimal comma; the command line reads "." all the same.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A missing locale makes setlocale return null and change nothing, so leaving here needs no
    // restoring. The name of the earlier locale was copied into a string because a later call may
    // overwrite what the returned pointer shows.
    QVERIFY2(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale is missing (scripts/deps makes it)");
    const Point read = parsePoint("1.5,-2.25");
    // Restored before the comparisons, because a failed QCOMPARE returns from the function and
    // would leave the comma locale to the tests that follow.
    std::setlocale(LC_NUMERIC, previous.c_str());
    QCOMPARE(read.x, 1.5);
    QCOMPARE(read.y, -2.25);
}

void TestCommandLine::rejections_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("message");
    // The message names the command without its prefix and in capitals; where only prefixes were
    // typed, as in the next row, they are quoted as they came.
    QTest::newRow("unknown command") << std::string("_circle\r") << std::string("Неизвестная команда «CIRCLE»");
    QTest::newRow("prefixes alone") << std::string("_.\r") << std::string("Неизвестная команда «_.»");
    QTest::newRow("letters for a point") << std::string("_pline\rabc\r") << std::string("Неверная точка «abc»");
    QTest::newRow("three coordinates") << std::string("_pline\r1,2,3\r") << std::string("Неверная точка «1,2,3»");
    // The commas split it into three parts, 1, 2345679E8 and 394, so it is refused like three
    // coordinates.
    QTest::newRow("decimal comma") << std::string("_pline\r0,0\r1,2345679E8,394\r")
                                   << std::string("Неверная точка «1,2345679E8,394»");
    QTest::newRow("no y") << std::string("_pline\r1,\r") << std::string("Неверная точка «1,»");
    QTest::newRow("no x") << std::string("_pline\r,1\r") << std::string("Неверная точка «,1»");
    QTest::newRow("semicolon") << std::string("_pline\r1;2\r") << std::string("Неверная точка «1;2»");
    QTest::newRow("two points") << std::string("_pline\r1.2.3,0\r") << std::string("Неверная точка «1.2.3,0»");
    QTest::newRow("no exponent digits") << std::string("_pline\r1e,0\r") << std::string("Неверная точка «1e,0»");
    QTest::newRow("point alone") << std::string("_pline\r.,0\r") << std::string("Неверная точка «.,0»");
    QTest::newRow("infinity") << std::string("_pline\rinf,0\r") << std::string("Неверная точка «inf,0»");
    QTest::newRow("not a number") << std::string("_pline\r0,nan\r") << std::string("Неверная точка «0,nan»");
    QTest::newRow("hexadecimal") << std::string("_pline\r0x10,0\r") << std::string("Неверная точка «0x10,0»");
    QTest::newRow("two signs") << std::string("_pline\r--1,0\r") << std::string("Неверная точка «--1,0»");
    QTest::newRow("tab inside") << std::string("_pline\r1,\t2\r") << std::string("Неверная точка «1,\t2»");
    QTest::newRow("relative") << std::string("_pline\r0,0\r@10,0\r")
                              << std::string("Относительные координаты не поддерживаются: «@10,0»");
    QTest::newRow("polar") << std::string("_pline\r0,0\r10<45\r")
                           << std::string("Полярные координаты не поддерживаются: «10<45»");
    QTest::newRow("beyond the limits") << std::string("_pline\r1.1e30,0\r")
                                       << std::string("Точка вне допустимых пределов «1.1e30,0»");
    QTest::newRow("beyond a double") << std::string("_pline\r0,-1e309\r")
                                     << std::string("Точка вне допустимых пределов «0,-1e309»");
    QTest::newRow("below a double") << std::string("_pline\r1e-400,0\r")
                                    << std::string("Точка вне допустимых пределов «1e-400,0»");
    QTest::newRow("zoom window") << std::string("_.zoom\r_w\r")
                                 << std::string(
                                        "Неподдерживаемый параметр ZOOM «_w»: поддерживается только E (границы)");
    // As long as the word Extents but not a beginning of it; E, ext and Extents itself are taken
    // in zoomAndRegenerationReachTheViews.
    QTest::newRow("zoom extents misspelt") << std::string("_.zoom\rextent5\r")
                                           << std::string("Неподдерживаемый параметр ZOOM «extent5»: поддерживается "
                                                          "только E (границы)");
    QTest::newRow("zoom prefixes alone")
        << std::string("_.zoom\r_\r")
        << std::string("Неподдерживаемый параметр ZOOM «_»: поддерживается только E (границы)");
    QTest::newRow("zoom without option") << std::string("_.zoom\r\r")
                                         << std::string(
                                                "Команде ZOOM нужен параметр: поддерживается только E (границы)");
    // No separator follows the 257 characters, so the length is checked while input still gathers,
    // not only on Enter.
    QTest::newRow("input of 257 characters") << std::string(257, '1') << std::string("Ввод длиннее 256 символов");
    QTest::newRow("input of 300 characters") << std::string(300, '1') << std::string("Ввод длиннее 256 символов");
    // The polyline in front is complete and valid, yet the test expects none: 16 + 1,000,000
    // characters are over the bound, and the text is refused before any of it is carried out.
    QTest::newRow("overlong text") << "_pline\r0,0\r1,1\r\r" + std::string(CommandLine::kMaxTextLength, ' ')
                                   << std::string("Текст команды длиннее 1000000 символов");
}

void TestCommandLine::rejections() {
    QFETCH(std::string, text);
    QFETCH(std::string, message);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    QCOMPARE(shown(rejectionOf(drawing, text)), QByteArray::fromStdString(message));
    // A refusal leaves nothing half done: the prompt, the input typed so far and the points
    // entered so far are all reset, whichever prompt it came at.
    QVERIFY(drawing.polylines().empty());
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
    QVERIFY(drawing.commandLine().pendingInput().empty());
    QVERIFY(drawing.commandLine().pendingPoints().empty());
    // The line takes the next command as if nothing had happened.
    drawing.sendCommand("_pline\r0,0\r1,1\r\r");
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
}

void TestCommandLine::rejectionDropsTheRestAndTheCommand() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    // The points after the bad one would be unknown commands if they were read at the command prompt.
    QCOMPARE(shown(rejectionOf(drawing, "_pline\r0,0\r5,5\rxyz\r1,1\r2,2\r\r_qnew\r")),
             QByteArray("Неверная точка «xyz»"));
    // The points 0,0 and 5,5 were good but go with the command, and the _qnew at the end is not
    // run, so there is still one drawing.
    QVERIFY(drawing.polylines().empty());
    QCOMPARE(drawings.count(), 1);
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
    // What came before the refused input in the same text stays done.
    QCOMPARE(shown(rejectionOf(drawing, "_qnew\r_line\r_qnew\r")), QByteArray("Неизвестная команда «LINE»"));
    // One new drawing, from the _qnew before LINE; the one after it is dropped with the rest.
    QCOMPARE(drawings.count(), 2);
}

void TestCommandLine::inputOfTheLongestLengthIsTaken() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    // Two characters, then 253 zeros and a 5 make 256. The leading zeros do not change the value,
    // so y is read as 5.
    const std::string point = "1," + std::string(CommandLine::kMaxInputLength - 3, '0') + "5";
    QCOMPARE(point.size(), CommandLine::kMaxInputLength);
    QCOMPARE(shown(rejectionOf(drawing, "_pline\r" + point + "\r3,4\r\r")), QByteArray("<taken>"));
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
    QCOMPARE(drawing.polylines().front().front(), (Point{1, 5}));
}

void TestCommandLine::textInUtf16IsBoundByItsUtf8_data() {
    QTest::addColumn<QString>("text"); // sent while a polyline is being entered
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::size_t>("polylines");
    const QString tooLong = QStringLiteral("Текст команды длиннее 1000000 символов");
    const QString polyline = QStringLiteral("1,1\r\r");
    // 1,000,001 blanks at one byte each are one over the bound.
    QTest::newRow("more characters than bytes taken")
        << QString(qsizetype(CommandLine::kMaxTextLength + 1), QLatin1Char(' ')) << tooLong << std::size_t(0);
    // 500,001 letters of two bytes each give 1,000,002 bytes, so counting UTF-16 units alone would
    // let this text through.
    QTest::newRow("fewer characters, more bytes")
        << QString(qsizetype(CommandLine::kMaxTextLength / 2 + 1), u'ж') << tooLong << std::size_t(0);
    // Five characters and 999,995 blanks are exactly 1,000,000 bytes. The point 1,1 joins the 0,0
    // sent beforehand into a polyline, and the remaining blanks are empty inputs at the command
    // prompt, which do nothing.
    QTest::newRow("as many bytes as taken")
        << polyline + QString(qsizetype(CommandLine::kMaxTextLength) - polyline.size(), QLatin1Char(' ')) << QString()
        << std::size_t(1);
}

void TestCommandLine::textInUtf16IsBoundByItsUtf8() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(std::size_t, polylines);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    drawing.sendCommand("_pline\r0,0\r");
    QString rejected;
    try {
        drawing.sendCommand(text);
    } catch (const CommandRejected& rejection) {
        rejected = QString::fromUtf8(rejection.what());
    }
    QCOMPARE(rejected, message);
    QCOMPARE(drawing.polylines().size(), polylines);
    // A refused text drops the polyline being entered, as any refusal does.
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
    QVERIFY(drawing.commandLine().pendingPoints().empty());
}

// The signal counts texts that added something, not polylines: three polylines in one text still
// give one signal.
void TestCommandLine::textAnnouncesItsPolylinesOnce_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("polylines");
    QTest::addColumn<int>("announced");
    QTest::newRow("three polylines") << std::string("_pline 1,2 3,4  _pline 5,6 7,8  _pline 0,0 1,1  ") << 3 << 1;
    QTest::newRow("none") << kZoomExtentsCommand + kRegenerateCommand << 0 << 0;
    // The two finished polylines stay, and the signal for them is sent even though sendCommand
    // throws.
    QTest::newRow("two, then a refused input") << std::string("_pline 1,2 3,4  _pline 5,6 7,8  _circle ") << 2 << 1;
}

void TestCommandLine::textAnnouncesItsPolylinesOnce() {
    QFETCH(std::string, text);
    QFETCH(int, polylines);
    QFETCH(int, announced);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    QSignalSpy added(&drawing, &Drawing::polylinesAdded);
    rejectionOf(drawing, text);
    QCOMPARE(drawing.polylines().size(), std::size_t(polylines));
    QCOMPARE(added.count(), announced);
    // Zooming and regenerating do not mark the drawing as changed; adding a polyline does, even in
    // a text that is refused further on.
    QCOMPARE(drawing.changedSinceSave(), polylines > 0);
}

void TestCommandLine::drawingHoldsAtMostItsBound_data() {
    QTest::addColumn<std::vector<std::string>>("filling"); // texts that bring the drawing to its bound (or near)
    QTest::addColumn<std::size_t>("polylines");
    QTest::addColumn<std::string>("beyond");
    QTest::addColumn<std::string>("message");
    // 100,000 points of four characters make 400,000 characters, so a polyline of the greatest
    // length still fits in one text.
    std::string points;
    for (std::size_t i = 0; i < CommandLine::kMaxPolylineVertices; ++i)
        points += "1,2\r";
    const std::string longest = "_pline\r" + points + "\r";
    // 1,000,000 / 100,000 - 1 = 9 full polylines, which leaves room for 100,000 more vertices.
    std::vector<std::string> vertices(Drawing::kMaxVertices / CommandLine::kMaxPolylineVertices - 1, longest);
    // The last polyline falls two vertices short, which one of two vertices then fills.
    vertices.push_back("_pline\r" + points.substr(8) + "\r");
    // Dropping eight characters above removed two points, so the vertices come to 900,000 + 99,998
    // + 2 = 1,000,000, in 11 polylines.
    vertices.push_back("_pline\r3,4\r5,6\r\r");
    // One vertex short of the bound: the polyline being entered counts, so its second vertex is one too many.
    std::vector<std::string> allButOne(vertices.size() - 2, longest);
    // Nine full polylines and one of 99,999 points give 999,999. The 7,8 of its row below still
    // fits, and 9,10 is refused.
    allButOne.push_back("_pline\r" + points.substr(4) + "\r");
    std::string polylines;
    for (std::size_t i = 0; i < Drawing::kMaxPolylines; ++i)
        polylines += "_pline 1,2 3,4  ";
    // The drawing is full of vertices but not of polylines, so _pline itself is taken and the
    // first point is refused.
    QTest::newRow("vertices") << vertices << vertices.size() << std::string("_pline\r7,8\r")
                              << std::string("В чертеже может быть не более 1000000 вершин");
    QTest::newRow("vertices with those being entered")
        << allButOne << allButOne.size() << std::string("_pline\r7,8\r9,10\r")
        << std::string("В чертеже может быть не более 1000000 вершин");
    // Here _pline is refused at once, before any point. The filling is 10,000 times 16 characters,
    // which fits in one text.
    QTest::newRow("polylines") << std::vector<std::string>{polylines} << Drawing::kMaxPolylines
                               << std::string("_pline\r")
                               << std::string("В чертеже может быть не более 10000 полилиний");
}

void TestCommandLine::drawingHoldsAtMostItsBound() {
    QFETCH(std::vector<std::string>, filling);
    QFETCH(std::size_t, polylines);
    QFETCH(std::string, beyond);
    QFETCH(std::string, message);
    Drawings drawings;
    Drawing& drawing = drawings.create();
    for (const std::string& text : filling)
        QCOMPARE(shown(rejectionOf(drawing, text)), QByteArray("<taken>"));
    QCOMPARE(drawing.polylines().size(), polylines);
    // Counted from the polylines themselves, to check vertexCount against what the drawing really
    // holds.
    std::size_t vertices = 0;
    for (const Polyline& polyline : drawing.polylines())
        vertices += polyline.size();
    QCOMPARE(drawing.vertexCount(), vertices);
    QCOMPARE(shown(rejectionOf(drawing, beyond)), QByteArray::fromStdString(message));
    QCOMPARE(drawing.polylines().size(), polylines);
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
    // What the drawing holds stays, and other drawings take polylines as before.
    drawing.sendCommand("_qnew\r");
    drawings.active()->sendCommand("_pline\r1,2\r3,4\r\r");
    QCOMPARE(drawings.active()->polylines().size(), std::size_t(1));
}

void TestCommandLine::emptyInputAtTheCommandPromptDoesNothing() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    QSignalSpy zoomed(&drawing, &Drawing::zoomExtentsRequested);
    // Separators alone: each one enters an empty input, which starts no command at this prompt.
    drawing.sendCommand("\r\r \n  ");
    drawing.sendCommand("");
    QCOMPARE(drawings.count(), 1);
    QVERIFY(drawing.polylines().empty());
    QCOMPARE(zoomed.count(), 0);
    QCOMPARE(drawing.commandLine().prompt(), CommandLine::Prompt::Command);
}

void TestCommandLine::polylineOfFewerThanTwoPointsAddsNothing() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    QSignalSpy added(&drawing, &Drawing::polylinesAdded);
    drawing.sendCommand("_pline\r\r");
    drawing.sendCommand("_pline\r5,5\r\r");
    QCOMPARE(added.count(), 0);
    QVERIFY(drawing.polylines().empty());
    // Two equal points count as two, so a polyline of no length is still added.
    drawing.sendCommand("_pline\r5,5\r5,5\r\r");
    QCOMPARE(drawing.polylines().size(), std::size_t(1));
}

void TestCommandLine::overlongPolylineIsRejected() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    drawing.sendCommand("_pline\r");
    std::string points;
    for (std::size_t i = 0; i < CommandLine::kMaxPolylineVertices; ++i)
        points += "1,2\r";
    // No empty input follows, so the polyline stays open with 100,000 points pending. The next
    // point is one too many, and the whole polyline is dropped, not just that point.
    drawing.sendCommand(points);
    QCOMPARE(drawing.commandLine().pendingPoints().size(), CommandLine::kMaxPolylineVertices);
    QCOMPARE(shown(rejectionOf(drawing, "3,4\r")), QByteArray("В полилинии может быть не более 100000 вершин"));
    QVERIFY(drawing.polylines().empty());
    QVERIFY(drawing.commandLine().pendingPoints().empty());
}

void TestCommandLine::zoomAndRegenerationReachTheViews() {
    Drawings drawings;
    Drawing& drawing = drawings.create();
    QSignalSpy zoomed(&drawing, &Drawing::zoomExtentsRequested);
    QSignalSpy regenerated(&drawing, &Drawing::regenerateRequested);
    drawing.sendCommand(kZoomExtentsCommand);
    QCOMPARE(zoomed.count(), 1);
    // Three more requests: the option may be E, ext or the full word, with or without a prefix,
    // and a blank works as Enter.
    drawing.sendCommand("ZOOM\rExtents\rzoom E\r_zoom\r_ext\r");
    QCOMPARE(zoomed.count(), 4);
    QCOMPARE(regenerated.count(), 0);
    drawing.sendCommand(kRegenerateCommand);
    QCOMPARE(regenerated.count(), 1);
    QCOMPARE(zoomed.count(), 4);
}

void TestCommandLine::newDrawingsAreNumberedAndActive() {
    Drawings drawings;
    QSignalSpy added(&drawings, &Drawings::added);
    QSignalSpy activated(&drawings, &Drawings::activeChanged);
    Drawing& first = drawings.create();
    QCOMPARE(first.name(), u"Чертеж1"_s);
    first.sendCommand("_qnew\r");
    QCOMPARE(drawings.count(), 2);
    Drawing* second = drawings.active();
    QVERIFY(second != &first);
    QCOMPARE(second->name(), u"Чертеж2"_s);
    QCOMPARE(second->number(), 2);
    // The command line of the drawing that asked stays at its prompt; the outline goes to the new drawing.
    QCOMPARE(first.commandLine().prompt(), CommandLine::Prompt::Command);
    second->sendCommand(kDefaultOutlineCommand);
    QVERIFY(first.polylines().empty());
    QCOMPARE(second->polylines().size(), std::size_t(1));
    // A number is never given twice, even after its drawing was closed.
    drawings.close(*second);
    // Closing destroys the drawing, so second must not be used from here on. The next number is 3,
    // though only one drawing is open.
    first.sendCommand("_qnew\r");
    QCOMPARE(drawings.active()->name(), u"Чертеж3"_s);
    QCOMPARE(added.count(), 3);
    QCOMPARE(activated.count(), 4); // Drawing1, Drawing2, back to Drawing1 on closing, Drawing3
}

void TestCommandLine::tooManyDrawingsAreRejected() {
    Drawings drawings;
    Drawing& first = drawings.create();
    // Starts at 1 because the first drawing is already open: 99 more make 100.
    for (int i = 1; i < Drawings::kMaxOpen; ++i)
        first.sendCommand("_qnew\r");
    QCOMPARE(drawings.count(), Drawings::kMaxOpen);
    QCOMPARE(shown(rejectionOf(first, "_qnew\r")), QByteArray("Открыто слишком много чертежей (можно не более 100)"));
    QCOMPARE(drawings.count(), Drawings::kMaxOpen);
    drawings.close(drawings.at(5));
    // Closing one makes room: the bound counts drawings that are open, not those ever made. The
    // closed one must not be first, which is still used here.
    first.sendCommand("_qnew\r");
    QCOMPARE(drawings.count(), Drawings::kMaxOpen);
}

void TestCommandLine::closingChoosesTheNextActive_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("closed");
    QTest::addColumn<QString>("next"); // empty: no drawing is active
    // Positions count from 0 and names from 1. Closing position 1 of three hands over to the
    // drawing after it, Чертеж3; the last one has none after it, so the row below expects the one
    // before.
    QTest::newRow("the active one in the middle") << 3 << 1 << 1 << "Чертеж3";
    QTest::newRow("the active last one") << 3 << 2 << 2 << "Чертеж2";
    QTest::newRow("another one") << 3 << 0 << 2 << "Чертеж1";
    QTest::newRow("the only one") << 1 << 0 << 0 << "";
}

void TestCommandLine::closingChoosesTheNextActive() {
    QFETCH(int, count);
    QFETCH(int, active);
    QFETCH(int, closed);
    QFETCH(QString, next);
    Drawings drawings;
    for (int i = 0; i < count; ++i)
        drawings.create();
    // The newest drawing is active after create, so the row's choice has to be set afterwards.
    drawings.setActive(&drawings.at(active));
    Drawing* closing = &drawings.at(closed);
    QSignalSpy closingSpy(&drawings, &Drawings::closing);
    QSignalSpy destroyed(closing, &QObject::destroyed);
    drawings.close(*closing);
    QCOMPARE(closingSpy.count(), 1);
    QCOMPARE(closingSpy.at(0).at(0).value<Drawing*>(), closing);
    // No event loop runs in between, so the drawing is destroyed before close returns, not by a
    // deferred deletion. The pointer is only compared as an address after that.
    QCOMPARE(destroyed.count(), 1);
    QCOMPARE(drawings.count(), count - 1);
    QCOMPARE(drawings.active() ? drawings.active()->name() : QString(), next);
}

void TestCommandLine::extentsOfPolylines() {
    // Neither an empty list nor a polyline without points has extents, so the result is empty
    // rather than a box at the origin.
    QVERIFY(!extentsOf({}));
    QVERIFY(!extentsOf({Polyline{}}));
    const std::optional<Extents> outline = extentsOf({kDefaultOutline, Polyline{{-10, 500}, {20, 30}}});
    QVERIFY(outline);
    // Each side is chosen separately: x -10 and y 500 come from the second polyline, y 0 and x 314
    // from the outline. The centre is (-10 + 314) / 2 = 152 and (0 + 500) / 2 = 250.
    QCOMPARE(outline->min, (Point{-10, 0}));
    QCOMPARE(outline->max, (Point{314, 500}));
    QCOMPARE(outline->centre(), (Point{152, 250}));
    // Opposite corners at the limits: the centre stays finite.
    const std::optional<Extents> widest = extentsOf({Polyline{{-1e308, -1e308}, {1e308, 1e308}}});
    // The width is 2e308, more than a double holds, so a centre taken as the minimum plus half the
    // width would be infinite.
    QCOMPARE(widest->centre(), (Point{0, 0}));
}

void TestCommandLine::programAnswersWithoutDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("whole");
    // Only one line of the help is given, with the line feeds around it, so whole is false; the
    // version row gives the entire line, built from the constants in version.h.
    QTest::newRow("help") << "--help"
                          << QByteArray("\nПоказывает эскизы в натуральную величину, которые чертит Сегментор.\n")
                          << false;
    QTest::newRow("version") << "--version"
                             << QByteArray("segmentor-cad ") + segmentor::version::kVersion + " (" +
                                    segmentor::version::kReleaseDate + ")\n"
                             << true;
}

void TestCommandLine::programAnswersWithoutDisplay() {
    QFETCH(QString, option);
    QFETCH(QByteArray, expected);
    QFETCH(bool, whole);
    segmentor::test::verifyAnswerWithoutDisplay(
        segmentor::test::programBesideTest(QStringLiteral(SEGMENTOR_CAD_RELATIVE_PATH)), {option}, expected, whole);
}

// Makes a QCoreApplication, so the tests themselves run without a display too.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
