// SPDX-License-Identifier: GPL-3.0-or-later
// The D-Bus automation on a bus daemon that the test runs itself at a fixed address, whose service folder starts the
// test server (automation_server.cpp) for the CAD host's bus name and names a program that does not exist for
// another: across a restart of the bus at the same address, as a session manager does it, and a launch that the bus
// cannot carry out.
#include "cad/dbus_automation.h"

#include "automation_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace segmentor::cad;
using segmentor::cad::test::errorOf;

namespace {

constexpr std::string_view kProgId = "AutoCAD.Application";
constexpr std::string_view kMissingProgram = "/nonexistent/segmentor-cad";

// The CAD program's identifier, and one whose service names a program that is not there.
constexpr bus::Server kServers[] = {{kProgId, bus::kServiceName}, {"Broken.Application", "org.segmentor.Test.Broken"}};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Launches the CAD program, sends it a command and gives the error, if any.
QString launchAndSend(DBusAutomation& automation, const std::string& text) {
    return errorOf(
        [&] { automation.launch(kProgId)->getObject("ActiveDocument")->callWithString("SendCommand", text); });
}

} // namespace

class TestOwnBus : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QProcess daemon_;

    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Starts the bus daemon at the test's address and waits until it listens there.
    bool startBus() {
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.start(
            QStringLiteral(SEGMENTOR_DBUS_DAEMON),
            {u"--nofork"_s, u"--print-address"_s, u"--config-file="_s + path(QStringLiteral("session.conf"))});
        return daemon_.waitForStarted() && daemon_.waitForReadyRead(10000) && !daemon_.readAll().isEmpty();
    }

    bool stopBus() {
        daemon_.terminate();
        return daemon_.waitForFinished(10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("services")));
        QVERIFY(QFile::copy(QStringLiteral(SEGMENTOR_TEST_SERVICE), path(QStringLiteral("services/server.service"))));
        QVERIFY(writeFile(path(u"services/broken.service"_s), "[D-BUS Service]\nName=org.segmentor.Test.Broken\nExec=" +
                                                                  QByteArray(kMissingProgram.data()) + "\n"));
        const QByteArray config =
            "<busconfig><type>session</type><listen>unix:path=" + path(QStringLiteral("bus")).toUtf8() +
            "</listen><auth>EXTERNAL</auth><servicedir>" + path(QStringLiteral("services")).toUtf8() +
            "</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
            "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
        QVERIFY(writeFile(path(QStringLiteral("session.conf")), config));
        // Before anything in this process has asked for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path(QStringLiteral("bus")).toUtf8());
        qunsetenv("SEGMENTOR_TEST_SERVER_MODE");
        QVERIFY(startBus());
    }

    void cleanupTestCase() { stopBus(); }

    // An automation made before the restart reaches the bus again at its next launch, and a server that it starts.
    void restartedBus() {
        DBusAutomation automation;
        QCOMPARE(launchAndSend(automation, "before"), QString());
        QVERIFY(stopBus());
        QVERIFY(startBus());
        QCOMPARE(errorOf([&] { automation.attach(kProgId); }), u"Operation unavailable");
        QCOMPARE(launchAndSend(automation, "after"), QString());
    }

    // A service whose program cannot be run: the launch says so with the system's reason.
    void programThatCannotBeRun() {
        DBusAutomation automation(bus::kCallTimeoutMs, bus::kLaunchTimeoutMs, kServers);
        QCOMPARE(errorOf([&] { automation.launch("Broken.Application"); }),
                 u"Не удалось запустить Автокад: No such file or directory");
    }
};

QTEST_GUILESS_MAIN(TestOwnBus)
#include "tst_ownbus.moc"
