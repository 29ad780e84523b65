// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's own command line: its help and its version, which it prints without making a window and so
// without a display.

#include "program_run.h"

#include "segmentor/version.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Runs the built program once per data row and hands its arguments and expected output to a shared
// check, so a new option needs only a new row.
class TestStartOptions : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TestStartOptions::answersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("whole");
    const QByteArray usage = "Usage: segmentor [OPTION]...\n";
    // Built from the version header's constants, so a release needs no edit here; the leading
    // QByteArray makes each + join text.
    const QByteArray version =
        QByteArray("segmentor ") + segmentor::version::kVersion + " (" + segmentor::version::kReleaseDate + ")\n";
    // Help rows carry just the usage line and pass false for `whole`; the version row carries its
    // full line and passes true.
    QTest::newRow("help") << QStringList{u"--help"_s} << usage << false;
    QTest::newRow("version") << QStringList{u"--version"_s} << version << true;
    QTest::newRow("help among Qt's options") << QStringList{u"-style"_s, u"fusion"_s, u"--help"_s} << usage << false;
    // The version option comes first here, yet usage is expected: order must not decide.
    QTest::newRow("help wins over the version") << QStringList{u"--version"_s, u"--help"_s} << usage << false;
}

void TestStartOptions::answersWithoutDisplay() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QFETCH(bool, whole);
    segmentor::test::verifyAnswerWithoutDisplay(
        segmentor::test::programBesideTest(QStringLiteral(SEGMENTOR_PROGRAM_RELATIVE_PATH)), args, expected, whole);
}

// Guiless, as QCoreApplication lets the test itself run without a display.
QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
