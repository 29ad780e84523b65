// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The programs of this build run as processes by the tests, and run with no display and no platform of Qt's chosen
// for them, as on a server or in a terminal without a window system: what the answers to "--help" and "--version"
// must not need.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace segmentor::test {

// The test's environment without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM.
inline QProcessEnvironment environmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The path of a program of this build, given relative to the test's own folder (a path of the system the test runs
// on).
inline QString programBesideTest(const QString& relativePath) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(relativePath);
}

struct ProgramRun {
    bool finished = false; // ended by itself within the time, not by a signal or a crash
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Closes the started process's input and waits for its end, at most 30 seconds.
inline ProgramRun finishRun(QProcess& process) {
    process.closeWriteChannel();
    ProgramRun run;
    run.finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline ProgramRun runWithoutDisplay(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(environmentWithoutDisplay());
    process.start(program, args);
    return finishRun(process);
}

// Runs the program with the arguments, without a display: it must end by itself with status 0, write nothing on
// stderr, and write on stdout the text `expected` (all of it when `whole`, else a text that holds it).
inline void verifyAnswerWithoutDisplay(const QString& program, const QStringList& args, const QByteArray& expected,
                                       bool whole) {
    const ProgramRun run = runWithoutDisplay(program, args);
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    if (whole)
        QCOMPARE(run.out, expected);
    else
        QVERIFY2(run.out.contains(expected), run.out.constData());
}

} // namespace segmentor::test
