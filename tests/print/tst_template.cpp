// SPDX-License-Identifier: GPL-3.0-or-later
// The template program as a process, with no display and no platform chosen for it: the PDF it writes for each
// layout and paper, and its refusals of bad input, with their messages and exit statuses.

#include "pdf_reader.h"
#include "program_run.h"

#include "calc/autosegments.h"
#include "calc/command.h"
#include "calc/parse.h"
#include "calc/surface.h"
#include "output/layouts.h"
#include "print/document.h"
#include "print/words.h"
#include "segmentor/version.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace segmentor;

namespace {

// The texts a new section starts with, as the program's arguments.
QStringList defaultArguments() {
    QStringList arguments;
    for (const std::string& text : kDefaultElbowTexts)
        arguments << QString::fromStdString(text);
    return arguments;
}

QString programPath() {
#ifdef _WIN32
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(SEGMENTOR_TEMPLATE_DIR "/segmentor-template") + suffix);
}

struct Run {
    int status = -1;
    QString errors;
    QString output;
};

// Runs the program without a display, a platform of Qt's or a locale's decimal comma; through `shell` (the
// command then follows "-c", with the program's path as $0) when one is given.
Run runTemplate(const QStringList& args, const QString& shell = {}) {
    QProcess process;
    QProcessEnvironment environment = test::environmentWithoutDisplay();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    if (shell.isEmpty())
        process.start(programPath(), args);
    else
        process.start(shell, QStringList{QStringLiteral("-c"), args.join(u' '), programPath()});
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// The tiling of the drawings of the elbow as the program lays them out, developed on the surface.
print::Tiling expectedTiling(const ElbowTexts& texts, char separator, const QString& layout,
                             const print::PrintOptions& options, DevelopedSurface surface) {
    ElbowInput input;
    ElbowResult result;
    NoDisplay display;
    runCalculation(texts, separator, kProgramTitle, input, result, display);
    output::DrawingInfo info{texts, "01.01.2027", kProgramTitle, separator, {}};
    info.surfaceNote = surfaceNote(input, surface, separator);
    const output::Figure figure =
        output::layoutFigure(*output::layoutNamed(layout.toStdString()), developedResult(input, surface), input, info);
    return print::tileDrawing(print::drawnExtents(figure), options);
}

} // namespace

Q_DECLARE_METATYPE(segmentor::print::Paper)

class TestTemplate : public QObject {
    Q_OBJECT
private slots:
    void writesThePdf_data();
    void writesThePdf();
    void refusesBadInput_data();
    void refusesBadInput();
    void helpIsShown();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
#ifndef _WIN32
    void refusesArgumentsThatAreNotUtf8();
#endif
};

void TestTemplate::writesThePdf_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<print::Paper>("paper");
    QTest::addColumn<double>("overlap");
    const QStringList defaults = defaultArguments();
    QTest::newRow("default elbow") << defaults << QStringList{} << "template" << print::Paper::A4 << 20.0;
    QTest::newRow("sheet on Letter") << defaults << QStringList{u"--layout=sheet"_s, u"--paper=letter"_s} << u"sheet"_s
                                     << print::Paper::Letter << 20.0;
    QTest::newRow("both, values after blanks")
        << QStringList{u"219"_s, u"6"_s, u"300"_s, u"45"_s, u"2"_s, u"2.5"_s}
        << QStringList{u"--layout"_s, u"both"_s, u"--overlap"_s, u"0"_s} << "both" << print::Paper::A4 << 0.0;
    QTest::newRow("negative ordinates") << QStringList{u"100"_s, u"1"_s, u"30"_s, u"90"_s, u"1"_s, u"3"_s}
                                        << QStringList{u"--overlap=12,5"_s, u"--paper"_s, u"a4"_s} << u"template"_s
                                        << print::Paper::A4 << 12.5;
    QTest::newRow("overlap just below the bound of A4")
        << defaults << QStringList{u"--overlap=88.99"_s} << u"template"_s << print::Paper::A4 << 88.99;
    QTest::newRow("overlap just below the bound of Letter")
        << defaults << QStringList{u"--overlap=91.94"_s, u"--paper=letter"_s} << u"template"_s << print::Paper::Letter
        << 91.94;
    QTest::newRow("decimal commas") << QStringList{u"219"_s, u"6,5"_s, u"300"_s, u"45"_s, u"2"_s, u"2,5"_s}
                                    << QStringList{u"--separator=,"_s, u"--layout=sheet"_s} << u"sheet"_s
                                    << print::Paper::A4 << 20.0;
    QTest::newRow("the assembly alone at 1:1")
        << defaults << QStringList{u"--layout=assembly"_s} << u"assembly"_s << print::Paper::A4 << 20.0;
    QTest::newRow("the assembly first, then the template")
        << defaults << QStringList{u"--with-assembly"_s, u"--separator=,"_s} << u"template"_s << print::Paper::A4
        << 20.0;
    // A page fewer than the outside's.
    QTest::newRow("on the mean line") << QStringList{u"240"_s, u"20"_s, u"400"_s, u"90"_s, u"2"_s, u"3"_s}
                                      << QStringList{u"--surface=mean"_s} << u"template"_s << print::Paper::A4 << 20.0;
    // Three full segments: the template of a fourth of the elbow's turn fits on fewer pages than that of a half.
    QTest::newRow("automatic segment count") << QStringList{u"500"_s, u"5"_s, u"1000"_s, u"90"_s, u"auto"_s, u"3"_s}
                                             << QStringList{} << u"template"_s << print::Paper::A4 << 20.0;
}

// The PDF has the overview page and one page for each tile, on the paper in the orientation the tiling chose.
void TestTemplate::writesThePdf() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, options);
    QFETCH(QString, layout);
    QFETCH(print::Paper, paper);
    QFETCH(double, overlap);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("elbow.pdf"));
    const Run run = runTemplate(QStringList(texts) << QStringLiteral("--pdf") << path << options);
    QCOMPARE(run.status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto pages = print::test::readPdf(file.readAll());
    ElbowTexts boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = texts[qsizetype(i)].toStdString();
    const char separator = options.contains(QStringLiteral("--separator=,")) ? ',' : '.';
    boxes = withAutoSegments(boxes, separator);
    const DevelopedSurface surface =
        options.contains(QStringLiteral("--surface=mean")) ? DevelopedSurface::Mean : DevelopedSurface::Outside;
    const print::Tiling tiling = expectedTiling(boxes, separator, layout, {paper, overlap}, surface);
    // With the assembly, its page comes first, with its scale, before the overview.
    const bool withAssembly = options.contains(QStringLiteral("--with-assembly"));
    QCOMPARE(pages.size(), 1 + tiling.pageCount() + (withAssembly ? 1 : 0));
    const QRegularExpression assemblyScale(
        QRegularExpression::escape(QString::fromUtf8(print::words::kAssemblyScale).arg(QString())) + u"[0-9]+,[0-9]"_s);
    QCOMPARE(pages[0].text.contains(assemblyScale), withAssembly);
    const QString overview = QString::fromUtf8(print::words::kOverview).split(QStringLiteral("%1")).front();
    QVERIFY(pages[withAssembly ? 1 : 0].text.contains(overview));
    if (withAssembly)
        QVERIFY(!pages[0].text.contains(overview));
    const QSizeF paperPoints = tiling.paperMm() * 72 / 25.4;
    for (const auto& page : pages) {
        QVERIFY(std::abs(page.mediaBox.width() - paperPoints.width()) < 1);
        QVERIFY(std::abs(page.mediaBox.height() - paperPoints.height()) < 1);
    }
}

void TestTemplate::refusesBadInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QStringList defaults = defaultArguments();
    const QString pdf = QStringLiteral("PDF");
    QTest::newRow("no file") << defaults << 2 << "segmentor-template: --pdf FILE is required\n";
    QTest::newRow("no file name") << (QStringList(defaults) << u"--pdf"_s) << 2
                                  << "segmentor-template: --pdf needs a file name\n";
    QTest::newRow("no file name, an option next") << (QStringList(defaults) << u"--pdf"_s << u"--layout=sheet"_s) << 2
                                                  << "segmentor-template: --pdf needs a file name\n";
    QTest::newRow("five texts") << (defaults.mid(1) << u"--pdf"_s << pdf) << 2
                                << "segmentor-template: expected 6 texts (D t R A n k), got 5\n";
    QTest::newRow("paper") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--paper=A3"_s) << 2
                           << "segmentor-template: --paper must be a4 or letter, not \"A3\"\n";
    QTest::newRow("paper after a blank") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--paper"_s << u"A3"_s) << 2
                                         << "segmentor-template: --paper must be a4 or letter, not \"A3\"\n";
    QTest::newRow("overlap") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap=101"_s) << 2
                             << "segmentor-template: --overlap must be a number of millimetres, at least 0 and below "
                                "89 mm for A4 paper, not \"101\"\n";
    QTest::newRow("overlap at the bound of A4")
        << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap=89"_s) << 2
        << "segmentor-template: --overlap must be a number of millimetres, at "
           "least 0 and below 89 mm for A4 paper, not \"89\"\n";
    QTest::newRow("overlap at the bound of Letter, the paper named after it")
        << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap=91,95"_s << u"--paper=letter"_s) << 2
        << "segmentor-template: --overlap must be a number of millimetres, at least 0 and below 91.95 mm for Letter "
           "paper, not \"91,95\"\n";
    QTest::newRow("negative overlap") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap=-1"_s) << 2
                                      << "segmentor-template: --overlap must be a number of millimetres, at least 0 "
                                         "and below 89 mm for A4 paper, not \"-1\"\n";
    QTest::newRow("negative overlap after a blank")
        << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap"_s << u"-1"_s) << 2
        << "segmentor-template: --overlap must be a number of millimetres, at least 0 and below 89 mm for A4 paper, "
           "not \"-1\"\n";
    QTest::newRow("overlap text") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--overlap=\x1b[2J"_s) << 2
                                  << "segmentor-template: --overlap must be a number of millimetres, at least 0 and "
                                     "below 89 mm for A4 paper, not \"\\x1B[2J\"\n";
    QTest::newRow("separator") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--separator=;"_s) << 2
                               << "segmentor-template: --separator must be \",\" or \".\", not \";\"\n";
    QTest::newRow("a comma where the separator is a full stop")
        << QStringList{u"--separator=."_s, u"--pdf"_s, pdf, u"100"_s, u"1,5"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1
        << "segmentor-template: '1,5' is not a valid floating point value.\n";
    QTest::newRow("layout") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--layout=pipe"_s) << 2
                            << "segmentor-template: --layout must be template, sheet, both or assembly, not \"pipe\"\n";
    QTest::newRow("surface") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--surface=outer"_s) << 2
                             << "segmentor-template: --surface must be outside, mean or inside, not \"outer\"\n";
    QTest::newRow("inside, the wall too thick")
        << QStringList{u"--surface=inside"_s, u"--pdf"_s, pdf, u"159"_s, u"80"_s, u"250"_s, u"90"_s, u"2"_s, u"3"_s}
        << 1
        << "segmentor-template: Развертка по внутреннему диаметру невозможна: две толщины стенки должны быть меньше "
           "диаметра.\n";
    QTest::newRow("unknown option") << (QStringList(defaults) << u"--pdf"_s << pdf << u"-1"_s) << 2
                                    << "segmentor-template: unknown option \"-1\" (put \"--\" before a text that "
                                       "begins with \"-\")\n";
    QTest::newRow("unknown option with a value") << (QStringList(defaults) << u"--pdf"_s << pdf << u"--papr=a4"_s) << 2
                                                 << "segmentor-template: unknown option \"--papr=a4\" (put \"--\" "
                                                    "before a text that begins with \"-\")\n";
    QTest::newRow("diameter") << QStringList{u"1\x1b[31m"_s, u"1"_s, u"1000"_s,  u"90"_s,
                                             u"1"_s,         u"3"_s, u"--pdf"_s, pdf}
                              << 1 << "segmentor-template: '1\\x1B[31m' is not a valid integer value.\n";
    QTest::newRow("right-to-left override in a box text")
        << QStringList{u"1\u202E2"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s, u"--pdf"_s, pdf} << 1
        << "segmentor-template: '1\\u202E2' is not a valid integer value.\n";
    QTest::newRow("direction controls in an option")
        << (QStringList(defaults) << u"--pdf"_s << pdf << u"--paper=\u2066a4\u200F"_s) << 2
        << "segmentor-template: --paper must be a4 or letter, not \"\\u2066a4\\u200F\"\n";
    QTest::newRow("no segments") << QStringList{u"--pdf"_s, pdf,     u"--"_s, u"100"_s, u"1"_s,
                                                u"1000"_s,  u"90"_s, u"-1"_s, u"3"_s}
                                 << 1 << "segmentor-template: Floating point division by zero.\n";
    QTest::newRow("more automatic segments than a count holds")
        << QStringList{u"100"_s, u"1"_s, u"1000"_s, u"1e300"_s, u"auto"_s, u"3"_s, u"--pdf"_s, pdf} << 1
        << "segmentor-template: Автоматическое число сегментов: нужно больше 1073741822 полных сегментов.\n";
    QTest::newRow("an option after \"--\" and a negative number")
        << QStringList{u"--pdf"_s, pdf, u"--"_s, u"100"_s, u"1"_s, u"1000"_s, u"90"_s, u"-1"_s, u"3"_s, u"--paper=a4"_s}
        << 2 << "segmentor-template: expected 6 texts (D t R A n k), got 7\n";
    // The command line is the program's own: a text after "--" is a box text even where Qt would take it for one of
    // its options, and before it such a text is an unknown option.
    QTest::newRow("an option of Qt's after \"--\"")
        << QStringList{u"--pdf"_s, pdf, u"--"_s, u"-platform"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 1
        << "segmentor-template: '-platform' is not a valid integer value.\n";
    QTest::newRow("an option of Qt's after \"--\", no file")
        << QStringList{u"--"_s, u"-platform"_s, u"1"_s, u"1000"_s, u"90"_s, u"1"_s, u"3"_s} << 2
        << "segmentor-template: --pdf FILE is required\n";
    QTest::newRow("an option of Qt's") << (QStringList{u"-platform"_s, u"offscreen"_s} << defaults << u"--pdf"_s << pdf)
                                       << 2
                                       << "segmentor-template: unknown option \"-platform\" (put \"--\" before a "
                                          "text that begins with \"-\")\n";
    QTest::newRow("an assembly that cannot be drawn")
        << QStringList{u"--with-assembly"_s, u"--pdf"_s, pdf, u"100"_s, u"1"_s, u"40"_s, u"90"_s, u"1"_s, u"3"_s} << 1
        << "segmentor-template: Сборка отвода невозможна: радиус поворота должен быть не меньше половины диаметра.\n";
    QTest::newRow("beyond any paper") << QStringList{u"100"_s, u"1"_s, u"1000"_s,  u"180"_s,
                                                     u"0"_s,   u"3"_s, u"--pdf"_s, pdf}
                                      << 1 << u""_s;
    QTest::newRow("missing folder") << QStringList(defaults) << 1 << "segmentor-template: cannot write \"";
}

// A refusal names its reason on standard error (usage errors then show the usage), and the file that was there
// stays as it was.
void TestTemplate::refusesBadInput() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    args.replaceInStrings(QStringLiteral("PDF"), path);
    if (QByteArray(QTest::currentDataTag()) == "missing folder")
        args << QStringLiteral("--pdf") << folder.filePath(QStringLiteral("missing/elbow.pdf"));
    const Run run = runTemplate(args);
    QTEST(run.status, "status");
    // Qt may say on standard error what it finds missing in the environment before the program does.
    const QString errors = run.errors.mid(run.errors.indexOf(QStringLiteral("segmentor-template: ")));
    if (QByteArray(QTest::currentDataTag()) == "beyond any paper")
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^segmentor-template: The drawing needs (more than )?\\d+ pages; at most 400 "
                                    "are printed\\.\n$"))
                     .match(errors)
                     .hasMatch(),
                 qPrintable(errors));
    else
        QVERIFY2(errors.startsWith(message), qPrintable(errors));
    if (run.status == 2)
        QVERIFY(errors.contains(QStringLiteral("Usage: segmentor-template")));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
}

void TestTemplate::helpIsShown() {
    const Run run = runTemplate({QStringLiteral("--help"), QStringLiteral("--paper=a3")});
    QCOMPARE(run.status, 0);
    QVERIFY(
        run.output.startsWith(QStringLiteral("Usage: segmentor-template --pdf FILE [OPTION]... [--] D t R A n k\n")));
}

void TestTemplate::answersWithoutDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("whole");
    QTest::newRow("help") << "--help"
                          << QByteArray("Usage: segmentor-template --pdf FILE [OPTION]... [--] D t R A n k\n") << false;
    QTest::newRow("version") << "--version"
                             << QByteArray("segmentor-template ") + version::kVersion + " (" + version::kReleaseDate +
                                    ")\n"
                             << true;
}

void TestTemplate::answersWithoutDisplay() {
    QFETCH(QString, option);
    QFETCH(QByteArray, expected);
    QFETCH(bool, whole);
    test::verifyAnswerWithoutDisplay(programPath(), {option}, expected, whole);
}

#ifndef _WIN32
// A byte that is no UTF-8 would reach the PDF as a replacement character: the argument is refused instead.
void TestTemplate::refusesArgumentsThatAreNotUtf8() {
    QTemporaryDir folder;
    // The file's name is given in the shell's environment, whatever characters it holds.
    qputenv("SEGMENTOR_TEST_PDF", QFile::encodeName(folder.filePath(QStringLiteral("elbow.pdf"))));
    const Run run = runTemplate({QStringLiteral("exec \"$0\" 100 \"$(printf '1\\377')\" 1000 90 1 3 --pdf "
                                                "\"$SEGMENTOR_TEST_PDF\"")},
                                QStringLiteral("/bin/sh"));
    qunsetenv("SEGMENTOR_TEST_PDF");
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errors.contains(QStringLiteral("segmentor-template: argument 2 is not valid UTF-8: \"1\\xFF\"\n")),
             qPrintable(run.errors));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("elbow.pdf"))));
}
#endif

QTEST_MAIN(TestTemplate)
#include "tst_template.moc"
