#include "expected_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstring>

using segmentor::test::defaultReportLines;

namespace {

struct CalcRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The calculator of this build, found from the test's own folder (a path of the system the test runs on).
QString CalcPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(SEGMENTOR_CALC_RELATIVE_PATH);
}

// Runs segmentor-calc with the given arguments and LC_ALL (none: the test's own locale); stdout goes to `stdoutFile`
// when one is given.
CalcRun RunCalc(const QStringList& args, const QString& locale = "C.UTF-8", const QString& stdoutFile = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty()) {
        environment.insert("LC_ALL", locale);
    }
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty()) {
        process.setStandardOutputFile(stdoutFile);
    }
    process.start(CalcPath(), args);
    CalcRun run;
    run.finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

const QStringList kExampleTexts{"100", "1", "1000", "90", "1", "3"};

// The marking ordinates of the example, long side first, with a decimal comma.
const QStringList kExampleOrdinates{"434,9", "434,2", "432,1", "428,9", "424,6", "419,6", "414,2",
                                    "408,9", "403,9", "399,6", "396,3", "394,2", "393,5"};

// The labels of the example with a decimal comma, in the order they are set.
QStringList ExampleLabels() {
    QStringList lines;
    const auto label = [&lines](int number, const QString& text) {
        lines << QString("Label%1\t%2").arg(number).arg(text);
    };
    for (int i = 0; i <= 12; ++i) {
        label(24 - i, kExampleOrdinates[i]);
    }
    for (int i = 1; i <= 12; ++i) {
        label(24 + i, kExampleOrdinates[i]);
    }
    label(37, "314,2");
    label(38, "157,08");
    label(39, "13,090");
    label(40, "434,9");
    label(42, "393,5");
    label(44, "414,2");
    label(41, "100,00");
    label(50, "Лист 1,0 x 314,2 x 831 мм");
    label(51, "( 2,050 кг )");
    return lines;
}

QByteArray Utf8Text(const QStringList& lines) {
    return lines.isEmpty() ? QByteArray() : (lines.join('\n') + '\n').toUtf8();
}

// Code page 1251 by its own small table: ASCII as it is, "А" … "я" at 0xC0 … 0xFF.
QByteArray Cp1251Text(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const QChar c : line + "\r\n") {
            const char16_t code = c.unicode();
            if (code < 0x80) {
                bytes += char(code);
            } else if (code >= u'А' && code <= u'я') {
                bytes += char(0xC0 + (code - u'А'));
            } else {
                qFatal("no code page 1251 byte in the test table for U+%04X", unsigned(code));
            }
        }
    }
    return bytes;
}

bool LocaleInstalled(const QString& name) {
    const bool installed = std::setlocale(LC_NUMERIC, name.toUtf8().constData()) != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    return installed;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void report_data();
    void report();
    void labels();
    void cp1251_data();
    void cp1251();
    void negativeTextAfterDoubleDash();
    void localeSeparator_data();
    void localeSeparator();
    void writeFailure();
    void commands_data();
    void commands();
    void script();
};

void TestCli::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart"); // empty: nothing on stdout
    QTest::addColumn<QString>("stderrStart"); // empty: nothing on stderr

    const QString usageError = "segmentor-calc: ";
    QTest::newRow("report") << QStringList{"--separator=,"} + kExampleTexts << 0
                            << " - Расчет участка трубопровода -\nСегментор\n"
                            << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: segmentor-calc [OPTION]... [--] D t R A n k\n"
                          << "";
    QTest::newRow("empty text") << QStringList{"", "1", "1000", "90", "1", "3"} << 1 << ""
                                << "'' is not a valid integer value.\n";
    QTest::newRow("real with the other separator")
        << QStringList{"--separator=.", "100", "1,5", "1000", "90", "1", "3"} << 1 << ""
        << "'1,5' is not a valid floating point value.\n";
    QTest::newRow("division by zero") << QStringList{"100", "1", "1000", "90", "--", "-1", "3"} << 1 << ""
                                      << "Floating point division by zero.\n";
    QTest::newRow("five texts") << kExampleTexts.mid(1) << 2 << "" << usageError + "expected 6 texts";
    QTest::newRow("seven texts") << kExampleTexts + QStringList{"3"} << 2 << "" << usageError + "expected 6 texts";
    QTest::newRow("negative text before --")
        << QStringList{"100", "1", "1000", "90", "1", "-3"} << 2 << "" << usageError + "unknown option \"-3\"";
    QTest::newRow("unknown option") << QStringList{"--verbose"} + kExampleTexts << 2 << ""
                                    << usageError + "unknown option \"--verbose\"";
    QTest::newRow("bad separator") << QStringList{"--separator=;"} + kExampleTexts << 2 << ""
                                   << usageError + "--separator must be";
    QTest::newRow("bad encoding") << QStringList{"--encoding=koi8-r"} + kExampleTexts << 2 << ""
                                  << usageError + "--encoding must be";
    QTest::newRow("commands") << QStringList{"--commands"} + kExampleTexts << 0 << "_pline\r0,0\r314,0\r314,394\r"
                              << "";
    QTest::newRow("commands of a failing calculation")
        << QStringList{"--commands", "x", "1", "1000", "90", "1", "3"} << 1 << ""
        << "'x' is not a valid integer value.\n";
    QTest::newRow("two outputs") << QStringList{"--commands", "--labels"} + kExampleTexts << 2 << ""
                                 << usageError + "give only one of --labels, --commands and --script";
    QTest::newRow("script without a file")
        << kExampleTexts + QStringList{"--script"} << 2 << "" << usageError + "--script needs a file name";
    QTest::newRow("script to an empty name")
        << QStringList{"--script="} + kExampleTexts << 2 << "" << usageError + "--script needs a file name";
#ifdef Q_OS_WIN
    const int folderError = EACCES; // the C library of Windows refuses to open a folder as a file so
#else
    const int folderError = EISDIR;
#endif
    QTest::newRow("script to a folder")
        << QStringList{"--script", "/"} + kExampleTexts << 1 << ""
        << QString("segmentor-calc: cannot write \"/\": %1\n").arg(std::strerror(folderError));
}

void TestCli::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrStart);

    const CalcRun run = RunCalc(args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.out);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(stdoutStart.isEmpty() ? out.isEmpty() : out.startsWith(stdoutStart), qPrintable(out));
    QVERIFY2(stderrStart.isEmpty() ? err.isEmpty() : err.startsWith(stderrStart), qPrintable(err));
    if (exitCode == 2) {
        QVERIFY(err.contains("Usage: segmentor-calc"));
    }
}

void TestCli::report_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("decimal comma") << QStringList{"--separator=,"} + kExampleTexts << defaultReportLines("Сегментор");
    QTest::newRow("full stop, utf-8 named")
        << QStringList{"--encoding=utf-8", "--separator=."} + kExampleTexts << defaultReportLines("Сегментор", '.');
    QTest::newRow("options after the texts")
        << kExampleTexts + QStringList{"--title=Сегментор - [Участок 1]", "--separator=,"}
        << defaultReportLines("Сегментор - [Участок 1]");
}

void TestCli::report() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);

    const CalcRun run = RunCalc(args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(Utf8Text(expected)));
}

void TestCli::labels() {
    const CalcRun run = RunCalc(QStringList{"--labels", "--separator=,"} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(Utf8Text(ExampleLabels())));
}

void TestCli::cp1251_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outLines");
    QTest::addColumn<QStringList>("errLines");

    QTest::newRow("report") << QStringList{"--separator=,"} + kExampleTexts << 0 << defaultReportLines("Сегментор")
                            << QStringList{};
    QTest::newRow("labels") << QStringList{"--labels", "--separator=,"} + kExampleTexts << 0 << ExampleLabels()
                            << QStringList{};
    QTest::newRow("error naming a Cyrillic text")
        << QStringList{"--separator=,", "100", "1", "1000", "90", "1", "три"} << 1 << QStringList{}
        << QStringList{"'три' is not a valid floating point value."};
}

void TestCli::cp1251() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outLines);
    QFETCH(QStringList, errLines);

    const CalcRun run = RunCalc(QStringList{"--encoding=cp1251"} + args);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, Cp1251Text(outLines));
    QCOMPARE(run.err, Cp1251Text(errLines));
}

void TestCli::negativeTextAfterDoubleDash() {
    const CalcRun run = RunCalc({"--separator=,", "--", "100", "1", "1000", "90", "1", "-3"});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    QCOMPARE(lines.size(), 33); // 32 lines and the empty rest after the last line feed
    QCOMPARE(lines[8], "Припуск на толщину реза, мм = -3");
    QCOMPARE(lines[28], "Лист 1,0 x 314,2 x 825 мм");
}

void TestCli::localeSeparator_data() {
    QTest::addColumn<QString>("locale"); // empty: the test's own
    QTest::addColumn<QString>("separator");

#ifdef Q_OS_WIN
    // The user's regional setting decides, whatever the C library's locale says; the tests run under two of them.
    const QString separator = QLocale::system().decimalPoint();
    QTest::addRow("the user's regional setting, \"%s\"", qPrintable(separator)) << "" << separator;
#else
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << ".";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8"
                                 << ",";
#endif
}

void TestCli::localeSeparator() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    if (!locale.isEmpty() && !LocaleInstalled(locale)) {
        QSKIP(qPrintable("locale " + locale + " is not installed (enable it in /etc/locale.gen and run locale-gen)"));
    }

    const CalcRun run = RunCalc({"100", "1" + separator + "0", "1000", "90", "1", "3"}, locale);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    QVERIFY(lines.size() > 10);
    QCOMPARE(lines[10], "Длина развертки полусегмента = 314" + separator + "16 мм");
}

void TestCli::writeFailure() {
    if (!QFile::exists("/dev/full")) {
        QSKIP("no /dev/full on this system");
    }
    const CalcRun run = RunCalc(QStringList{"--separator=,"} + kExampleTexts, "C.UTF-8", "/dev/full");
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("segmentor-calc: cannot write the output\n"));
}

void TestCli::commands_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C.UTF-8") << "C.UTF-8";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8";
}

// The three texts exactly as the CAD program is sent them, whatever the user's decimal separator.
void TestCli::commands() {
    QFETCH(QString, locale);
    const CalcRun run = RunCalc(QStringList{"--commands"} + kExampleTexts, locale);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("_pline\r0,0\r314,0\r314,394\r301,394\r"));
    QVERIFY(run.out.endsWith("\r13,394\r0,394\r0,0\r\r_.zoom _e\r_regenall\r"));
    QCOMPARE(run.out.size(), 213 + 10 + 10);
    QCOMPARE(run.err, QByteArray());
}

// The script holds the same inputs, one a line with CR LF, and nothing goes to stdout.
void TestCli::script() {
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("колено.scr");
    const CalcRun commands = RunCalc(QStringList{"--commands"} + kExampleTexts);
    const CalcRun run = RunCalc(QStringList{"--script", path} + kExampleTexts);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(commands.out).replace("\r", "\r\n"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
