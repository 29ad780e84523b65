// SPDX-License-Identifier: GPL-3.0-or-later
// The D-Bus automation against the test server (automation_server.cpp), on a session bus of this test's own whose
// service folder starts that server for the CAD host's bus name.
#include "cad/cadbus_qt.h"
#include "cad/dbus_automation.h"
#include "cad/sketch.h"

#include "automation_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QtTest>

#include <climits>
#include <csignal>

using namespace Qt::StringLiterals;

using namespace segmentor::cad;
using segmentor::cad::bus::toQString;
using segmentor::cad::test::addSlowServerRows;
using segmentor::cad::test::checkStepEndsInTime;
using segmentor::cad::test::errorOf;
using segmentor::cad::test::useMember;

namespace {

// Made once as a QString because the Qt D-Bus calls below take one; the table of test servers uses
// the constant in bus directly.
const QString kServiceName = toQString(bus::kServiceName);
constexpr std::string_view kProgId = "AutoCAD.Application";

// The CAD program's identifier and one whose bus name no service file provides.
constexpr bus::Server kTestServers[] = {{kProgId, bus::kServiceName},
                                        {"Missing.Application", "org.segmentor.Test.Missing"}};

QDBusConnection sessionBus() {
    return QDBusConnection::sessionBus();
}

// The interface object belongs to the shared session connection, not to the handle that
// sessionBus() returns, so the reference stays good after that temporary handle is gone.
QDBusConnectionInterface& busInterface() {
    return *sessionBus().interface();
}

// This asks the bus, not the server, so it also answers while the server is stopped and cannot
// reply. An error reply gives the default value and so reads as not running.
bool serverRunning() {
    return busInterface().isServiceRegistered(kServiceName).value();
}

// Blocks for the reply of the bus itself. A failure comes back as a message of type ErrorMessage
// and not as an exception, so the caller has to look at the type.
QDBusMessage callBus(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    return sessionBus().call(message);
}

// How the test server starts next time: the bus gives the programs it starts this environment.
bool setServerMode(const QString& mode, QMap<QString, QString> environment = {}) {
    // The update adds or overwrites variables and removes none, so a mode holds for later starts
    // until another call overwrites it. A server that already runs keeps the environment it was
    // started with.
    environment.insert(QStringLiteral("SEGMENTOR_TEST_SERVER_MODE"), mode);
    return callBus(QStringLiteral("UpdateActivationEnvironment"), {QVariant::fromValue(environment)}).type() ==
           QDBusMessage::ReplyMessage;
}

// Starts the test server through the bus, as it starts the CAD host, independently of the code under test.
bool startServer() {
    // The order matters: the environment must be in place before the bus starts the process. The
    // bus replies to the start request once the name is taken, so the last check needs no waiting.
    // With a server already running, the request succeeds too and the old process stays.
    return setServerMode({}) && busInterface().startService(kServiceName).isValid() && serverRunning();
}

// Ends the running test server, if any, and waits until its name is free.
bool stopServer() {
    // Having nothing to stop counts as success, so cleanup() can call this after tests that
    // started no server.
    if (!serverRunning())
        return true;
    const uint pid = busInterface().servicePid(kServiceName).value();
    // A failed pid query gives 0, and kill(0, ...) would signal this test's own process group,
    // hence the check before it. The signal is merely sent here; without the wait, the next start
    // could still find the old owner and be satisfied with it.
    return pid != 0 && ::kill(pid_t(pid), SIGTERM) == 0 && QTest::qWaitFor([] { return !serverRunning(); }, 5000);
}

QString documentPath(int number) {
    return toQString(bus::kDocumentPathPrefix) + QString::number(number);
}

// Asks over plain D-Bus, past the code under test, so that a defect there cannot hide itself. The
// call goes to the well-known name and therefore reaches whichever server owns it now, which
// vanishedServer() relies on.
QStringList received(int document) {
    const QDBusMessage reply = sessionBus().call(QDBusMessage::createMethodCall(
        kServiceName, documentPath(document), toQString(bus::kDocumentInterface), u"Received"_s));
    return reply.arguments().value(0).toStringList();
}

bool visible() {
    QDBusMessage message = QDBusMessage::createMethodCall(kServiceName, toQString(bus::kApplicationPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), u"Get"_s);
    // Get takes the interface and the property name. Its reply wraps the value in a variant, so
    // the QDBusVariant has to be unwrapped before toBool(). A failed call ends in an empty variant
    // and reads as false.
    message << toQString(bus::kApplicationInterface) << toQString(member::kVisible);
    return sessionBus().call(message).arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// Turns a failed attach into a warning and a null pointer. QVERIFY cannot be used here, since it
// leaves the function with a plain return, so the callers check the pointer themselves.
std::unique_ptr<AutomationObject> attached(Automation& automation) {
    std::unique_ptr<AutomationObject> application;
    const QString error = errorOf([&] { application = automation.attach(kProgId); });
    if (!error.isEmpty())
        qWarning("attach failed: %s", qPrintable(error));
    return application;
}

} // namespace

// Qt Test runs a slot once for each row of its _data function and calls cleanup() after each run.
// Every run thus begins without a server and makes its own automation object; a test that needs a
// running server has to start it first.
class TestAutomation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt D-Bus can marshal the environment map inside a QVariant only after its type is
        // registered; setServerMode() depends on this.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QVERIFY(sessionBus().isConnected());
        // Checks that the bus knows the service file. A failure in initTestCase() keeps the test
        // functions from running, so a wrong setup shows here once and not as a row of failed
        // starts.
        QVERIFY(busInterface().activatableServiceNames().value().contains(kServiceName));
    }

    void cleanup() {
        // This runs after failed tests as well, so a server left behind by an early return from a
        // QVERIFY is ended too.
        QVERIFY(stopServer());
        QVERIFY(setServerMode({}));
    }

    void unknownProgId_data() {
        QTest::addColumn<QString>("progId");
        QTest::newRow("empty") << "";
        QTest::newRow("another program") << "Excel.Application";
        QTest::newRow("part of the name") << "AutoCAD";
        QTest::newRow("the bus name") << "org.segmentor.CadHost";
    }
    void unknownProgId() {
        QFETCH(QString, progId);
        // The server runs so that the identifier alone can be the reason for the failure; without
        // an owner of the name, attach() has an error of its own, as attachWithoutOwner() shows.
        QVERIFY(startServer());
        DBusAutomation automation;
        const std::string id = progId.toStdString();
        QCOMPARE(errorOf([&] { automation.attach(id); }), u"Invalid class string");
        QCOMPARE(errorOf([&] { automation.launch(id); }), u"Invalid class string");
    }

    void progIdInAnyCase_data() {
        QTest::addColumn<QString>("progId");
        QTest::newRow("as written") << "AutoCAD.Application";
        QTest::newRow("lower case") << "autocad.application";
        QTest::newRow("upper case") << "AUTOCAD.APPLICATION";
    }
    void progIdInAnyCase() {
        QFETCH(QString, progId);
        QVERIFY(startServer());
        DBusAutomation automation;
        // Reading a member of the attached object shows that the identifier led to a working
        // application and not merely to an object.
        QCOMPARE(errorOf([&] { automation.attach(progId.toStdString())->getObject("ActiveDocument"); }), QString());
    }

    void attachWithoutOwner() {
        DBusAutomation automation;
        QCOMPARE(errorOf([&] { automation.attach(kProgId); }), u"Operation unavailable");
        // Attaching must not make the bus start the server, although a service file for the name
        // exists; starting is left to launch().
        QVERIFY(!serverRunning());
    }

    void membersInAnyCase_data() {
        QTest::addColumn<QString>("activeDocument");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("sendCommand");
        QTest::newRow("as declared") << "ActiveDocument"
                                     << "Visible"
                                     << "SendCommand";
        QTest::newRow("lower case") << "activedocument"
                                    << "visible"
                                    << "sendcommand";
        QTest::newRow("mixed case") << "ACTIVEdocument"
                                    << "vIsIbLe"
                                    << "SENDCOMMAND";
    }
    void membersInAnyCase() {
        QFETCH(QString, activeDocument);
        QFETCH(QString, visible);
        QFETCH(QString, sendCommand);
        QVERIFY(startServer());
        DBusAutomation automation;
        const auto application = attached(automation);
        QVERIFY(application);
        QCOMPARE(errorOf([&] { application->setBool(visible.toStdString(), true); }), QString());
        // The leading :: is needed because the fetched column of the same name hides the helper.
        // Setting true and then false makes sure that at least one of the two writes changes the
        // value, whatever it was at the start.
        QVERIFY(::visible());
        QCOMPARE(errorOf([&] { application->setBool(visible.toStdString(), false); }), QString());
        QVERIFY(!::visible());
        QCOMPARE(errorOf([&] {
                     application->getObject(activeDocument.toStdString())
                         ->callWithString(sendCommand.toStdString(), "_qnew\r");
                 }),
                 QString());
        // The text must arrive unchanged, with its carriage return.
        QCOMPARE(received(1), QStringList{u"_qnew\r"_s});
    }

    // A method that gives an object, and the property that then gives the same object.
    void objectOfMethod() {
        QVERIFY(startServer());
        DBusAutomation automation;
        const auto application = attached(automation);
        QVERIFY(application);
        QCOMPARE(errorOf([&] {
                     application->getObject("NewDocument")->callWithString("SendCommand", "first");
                     application->getObject("ActiveDocument")->callWithString("SendCommand", "second");
                 }),
                 QString());
        // Document 1 exists from the start. NewDocument gives document 2 and makes it the active
        // one, so both texts must be in document 2, in the order sent, and none in document 1.
        QCOMPARE(received(2), (QStringList{u"first"_s, u"second"_s}));
        QCOMPARE(received(1), QStringList());
    }

    // Names the object does not know, and known members used in a way that their kind or their types do not allow.
    void memberError_data() {
        QTest::addColumn<bool>("onDocument");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, bool onDocument, const char* operation, const char* member,
                            const QString& error) {
            QTest::newRow(name) << onDocument << QString::fromUtf8(operation) << QString::fromUtf8(member) << error;
        };
        const auto unknown = [](const char* member) {
            return QStringLiteral("Method '%1' not supported by automation object").arg(QString::fromUtf8(member));
        };
        row("read an unknown name", false, "get", "Nothing", unknown("Nothing"));
        row("write an unknown name", false, "set", "Nothing", unknown("Nothing"));
        row("call an unknown name", true, "call", "Nothing", unknown("Nothing"));
        row("empty name", true, "call", "", unknown(""));
        row("another object's member", true, "get", "ActiveDocument", unknown("ActiveDocument"));
        // Introspect and GetAll belong to the standard D-Bus interfaces and not to the
        // automation's own. They must look like unknown names even though the server's objects
        // answer them over D-Bus.
        row("a method of introspection", false, "call", "Introspect", unknown("Introspect"));
        row("a method of properties", false, "get", "GetAll", unknown("GetAll"));
        row("read a text property", true, "get", "Name", u"Type mismatch"_s);
        row("read a method giving texts", true, "get", "Received", u"Type mismatch"_s);
        // Item needs an argument and a read passes none, so the count is what fails. The last row
        // passes it an argument of the wrong type and gets a type mismatch instead.
        row("read a method with an argument", false, "get", "Item", u"Invalid number of parameters"_s);
        row("write a method", true, "set", "SendCommand", u"Member not found"_s);
        row("write a read-only property", false, "set", "ActiveDocument", u"Member not found"_s);
        row("write a text property", false, "set", "Caption", u"Type mismatch"_s);
        row("call a property", false, "call", "Visible", u"Member not found"_s);
        // The call passes an argument, while Received takes none, as the received() helper calls
        // it.
        row("call without arguments", true, "call", "Received", u"Invalid number of parameters"_s);
        row("call with a number", false, "call", "Item", u"Type mismatch"_s);
    }
    void memberError() {
        QFETCH(bool, onDocument);
        QFETCH(QString, operation);
        QFETCH(QString, member);
        QFETCH(QString, error);
        QVERIFY(startServer());
        DBusAutomation automation;
        const auto application = attached(automation);
        QVERIFY(application);
        std::unique_ptr<AutomationObject> document = application->getObject("ActiveDocument");
        // Both objects are fetched before the operation under test, so an error from fetching them
        // cannot be mistaken for the expected one.
        AutomationObject& object = onDocument ? *document : *application;
        QCOMPARE(errorOf([&] { useMember(object, operation, member.toStdString()); }), error);
        // A refused operation must leave no trace on the document, for example when SendCommand is
        // written to as if it were a property.
        QCOMPARE(received(1), QStringList());
    }

    void serverError_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        const QString rejected = QStringLiteral("org.segmentor.CadHost.Error.CommandRejected");
        // Expected when nothing is left of the server's message once its trailing blanks and full
        // stops are gone; it names the member that was called.
        const QString generic = QStringLiteral("Автокад не смог выполнить 'SendCommand'");
        // The whole trailing run goes, here a blank, a full stop, a carriage return and a line
        // feed, and the closing quotation mark stays. The rows below show that full stops inside
        // the text and blanks before it are kept.
        QTest::newRow("line break and full stop") << rejected << "Unknown command \"_CIRCLE\" .\r\n"
                                                  << "Unknown command \"_CIRCLE\"";
        QTest::newRow("several full stops") << rejected << "No drawing is open..."
                                            << "No drawing is open";
        QTest::newRow("inner full stops stay") << rejected << "Point 1.5. Try again.\t"
                                               << "Point 1.5. Try again";
        QTest::newRow("leading blanks stay") << rejected << "  Busy"
                                             << "  Busy";
        QTest::newRow("Cyrillic") << rejected << "Команда отклонена. \n"
                                  << "Команда отклонена";
        QTest::newRow("nothing but blanks") << rejected << " .\r\n" << generic;
        QTest::newRow("empty") << rejected << "" << generic;
        QTest::newRow("another error name") << "org.example.Error.Failed"
                                            << "Disk full."
                                            << "Disk full";
        // The final full stop is trimmed; control characters inside the text are written out as \x
        // and two hexadecimal digits, so ESC becomes \x1B, the tab \x09 and the line feed \x0A.
        QTest::newRow("escape, tab and line feed inside")
            << rejected << QString::fromUtf8("a\x1b[2Jb\tc\nd.") << "a\\x1B[2Jb\\x09c\\x0Ad";
        QTest::newRow("right-to-left override")
            << rejected << QString::fromUtf8("file \u202Etxt.exe") << QString::fromUtf8("file \\u202Etxt.exe");
        // Of the 5,000,000 characters the first 500 stay, followed by an ellipsis, 501 in all.
        const QString huge(5'000'000, u'x');
        QTest::newRow("5 MB") << rejected << huge << huge.left(500) + QString::fromUtf8("\u2026");
    }
    void serverError() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, error);
        QVERIFY(startServer());
        DBusAutomation automation;
        const auto application = attached(automation);
        QVERIFY(application);
        // The text sent is an order to the test server: fail, then the name and the message of the
        // D-Bus error it is to reply with.
        const std::string text = (u"fail|"_s + name + u"|"_s + message).toStdString();
        QCOMPARE(errorOf([&] { application->getObject("ActiveDocument")->callWithString("SendCommand", text); }),
                 error);
    }

    // A call that the server never answers fails after the call's timeout, or sooner when a deadline leaves less, and
    // the server goes on answering.
    void timeout_data() {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("deadlineMs"); // 0: none
        QTest::addColumn<QString>("error");
        // The message gives seconds with a decimal comma, 300 ms as 0,3, and whole seconds without
        // decimals.
        QTest::newRow("part of a second") << 300 << 0 << "Автокад не ответил за 0,3 с";
        QTest::newRow("one second") << 1000 << 0 << "Автокад не ответил за 1 с";
        QTest::newRow("default") << 0 << 0 << "Автокад не ответил за 3 с";
        // The smaller limit wins and is the one named: 500 ms against the default of 3 s gives
        // 0,5. In the next row 300 ms is less than the deadline of 5000 ms, so the deadline
        // changes nothing.
        QTest::newRow("cut to the deadline") << 0 << 500 << "Автокад не ответил за 0,5 с";
        QTest::newRow("deadline after the call's limit") << 300 << 5000 << "Автокад не ответил за 0,3 с";
    }
    void timeout() {
        QFETCH(int, timeoutMs);
        QFETCH(int, deadlineMs);
        QFETCH(QString, error);
        QVERIFY(startServer());
        DBusAutomation automation(timeoutMs == 0 ? bus::kCallTimeoutMs : timeoutMs);
        const auto application = attached(automation);
        QVERIFY(application);
        // Fetched before the deadline is set, so that the hanging call has the deadline's time to
        // itself.
        const auto document = application->getObject("ActiveDocument");
        if (deadlineMs != 0)
            automation.setDeadline(CallDeadline(deadlineMs));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "hang"); }), error);
        const int waitedMs = int(clock.elapsed());
        // INT_MAX stands for no deadline, so that the minimum picks the call's limit. With a
        // deadline of 500 ms and the default limit the result is 500, and the check below accepts
        // waits from 450 to 2499 ms.
        const int expectedMs =
            std::min(timeoutMs == 0 ? bus::kCallTimeoutMs : timeoutMs, deadlineMs == 0 ? INT_MAX : deadlineMs);
        // Lifts the deadline. Where one was set and used up, the following call would otherwise
        // have no time left and could not show that the server still answers.
        automation.setDeadline(CallDeadline());
        // Qt's timers of the bus connection are coarse: they may fire up to 5 % early.
        QVERIFY2(waitedMs >= expectedMs * 9 / 10 && waitedMs < expectedMs + 2000,
                 qPrintable(QString::number(waitedMs)));
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "after"); }), QString());
        QCOMPARE(received(1), QStringList{u"after"_s});
    }

    // A server that runs but has stopped answering: the sketch request and a launch both end with the timeout, a
    // failure of its own kind, and neither says that the server is no longer running.
    void hungServer_data() {
        QTest::addColumn<bool>("launch");
        QTest::addColumn<QString>("error");
        QTest::newRow("request") << false << "Автокад не ответил за 3 с";
        QTest::newRow("launch") << true << "Автокад не ответил за 1 с";
    }
    void hungServer() {
        QFETCH(bool, launch);
        QFETCH(QString, error);
        QVERIFY(startServer());
        const pid_t server = pid_t(busInterface().servicePid(kServiceName).value());
        // A stopped process keeps its bus connection and its name, so for the bus the server still
        // runs while no call is answered.
        QCOMPARE(::kill(server, SIGSTOP), 0);
        // The guard resumes the server on every way out of the test, before cleanup() runs:
        // SIGTERM stays pending in a stopped process, and stopServer() would wait in vain.
        const auto resume = qScopeGuard([server] { ::kill(server, SIGCONT); });
        // The first limit is for a single call, the second for a whole launch, which is why the
        // two rows expect 3 s and 1 s.
        DBusAutomation automation(bus::kCallTimeoutMs, 1000);
        QString timeout;
        // Catches the timeout's type alone, which errorOf() would not tell apart. When nothing is
        // thrown, the text stays empty and the comparison fails; any other exception fails the
        // test as well.
        try {
            if (launch)
                automation.launch(kProgId);
            else
                openNewDrawing(automation);
        } catch (const AutomationTimeout& failure) {
            timeout = QString::fromUtf8(failure.what());
        }
        QCOMPARE(timeout, error);
        QVERIFY(serverRunning());
    }

    // A server that ends while it carries out a call: the error comes at once, not after the timeout.
    void quitMidCall() {
        QVERIFY(startServer());
        // The limit of 60 s lies far above the 30 s allowed below, so a pass means that the
        // server's end was noticed and the timeout was not waited for.
        DBusAutomation automation(60000);
        const auto application = attached(automation);
        QVERIFY(application);
        const auto document = application->getObject("ActiveDocument");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "quit"); }), u"Автокад больше не запущен");
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(!serverRunning());
    }

    // Objects of a server that has gone stay bound to it, even when another server has taken the name since.
    void vanishedServer() {
        QVERIFY(startServer());
        DBusAutomation automation;
        const auto application = attached(automation);
        QVERIFY(application);
        const auto document = application->getObject("ActiveDocument");
        QVERIFY(stopServer());
        const QString gone = QStringLiteral("Автокад больше не запущен");
        QCOMPARE(errorOf([&] { application->getObject("ActiveDocument"); }), gone);
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "lost"); }), gone);
        // From here on the name has an owner again. Calls sent to the name would now succeed, so
        // the errors below show that the old objects do not follow it to the new server.
        QVERIFY(startServer());
        QCOMPARE(errorOf([&] { application->setBool("Visible", true); }), gone);
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "lost"); }), gone);
        // The helpers ask the new server, which must have seen neither the write nor the command.
        QVERIFY(!::visible());
        QCOMPARE(received(1), QStringList());
        // The automation itself is not bound to the server that has gone: the same one can attach
        // to its successor.
        const auto again = attached(automation);
        QVERIFY(again);
        QCOMPARE(errorOf([&] { again->setBool("Visible", true); }), QString());
        QVERIFY(::visible());
    }

    void launch_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("running");
        QTest::newRow("started by the bus") << "" << false;
        QTest::newRow("object after the name") << "late" << false;
        QTest::newRow("already running") << "" << true;
    }
    void launch() {
        QFETCH(QString, mode);
        QFETCH(bool, running);
        if (running)
            QVERIFY(startServer());
        // The owner is the unique name of a connection, which differs from one server process to
        // the next; it is empty here when no server runs.
        const QString ownerBefore = busInterface().serviceOwner(kServiceName).value();
        QVERIFY(setServerMode(mode));
        DBusAutomation automation;
        std::unique_ptr<AutomationObject> application;
        QCOMPARE(errorOf([&] { application = automation.launch(kProgId); }), QString());
        QVERIFY(serverRunning());
        // With a server running before, the owner must be the same, so that true is compared with
        // true. Otherwise the owner was empty before and is not now, and false is compared with
        // false.
        QCOMPARE(busInterface().serviceOwner(kServiceName).value() == ownerBefore, running);
        QCOMPARE(errorOf([&] { application->getObject("ActiveDocument")->callWithString("SendCommand", "_line\r"); }),
                 QString());
        QCOMPARE(received(1), QStringList{u"_line\r"_s});
    }

    void launchFailure_data() {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("error");
        // The identifier is in the test's own table, so it passes the lookup and fails only at the
        // bus, whose reason is appended to the message.
        QTest::newRow("no service file")
            << "Missing.Application"
            << ""
            << "Не удалось запустить Автокад: The name org.segmentor.Test.Missing was not provided by any .service "
               "files";
        QTest::newRow("ends at once") << "AutoCAD.Application"
                                      << "exit"
                                      << "Автокад завершился при запуске с кодом 3";
        QTest::newRow("aborts at once") << "AutoCAD.Application"
                                        << "abort"
                                        << "Автокад завершён сигналом 6 при запуске";
        QTest::newRow("never takes the name in time") << "AutoCAD.Application"
                                                      << "slowname"
                                                      << "Автокад не ответил за 1 с";
        QTest::newRow("never makes its object") << "AutoCAD.Application"
                                                << "silent"
                                                << "Автокад не ответил за 1 с";
        QTest::newRow("never answers") << "AutoCAD.Application"
                                       << "deaf"
                                       << "Автокад не ответил за 1 с";
    }
    void launchFailure() {
        QFETCH(QString, progId);
        QFETCH(QString, mode);
        QFETCH(QString, error);
        QVERIFY(setServerMode(mode));
        // The third argument replaces the built-in table of programs, which is what makes the
        // missing one known. The second limits the whole launch to 1 s, as the last three rows
        // expect.
        DBusAutomation automation(bus::kCallTimeoutMs, 1000, kTestServers);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(errorOf([&] { automation.launch(progId.toStdString()); }), error);
        // The launch's own limit bounds it, although each of its calls may wait longer.
        QVERIFY2(clock.elapsed() < 1000 + 1000, qPrintable(QString::number(clock.elapsed())));
        // The slow server takes its name after the launch has given up; it is ended once it has.
        if (mode == u"slowname")
            QTRY_VERIFY_WITH_TIMEOUT(serverRunning(), 5000);
    }

    // A bus whose environment has another display (or none) starts the server on this program's display.
    void launchOnThisProgramsDisplay() {
        const QByteArray display = qgetenv("DISPLAY");
        const auto restore = qScopeGuard([&display] { qputenv("DISPLAY", display); });
        // A display number from 100 to 1099 taken from the process id, for example :421 for
        // process 4321, so that it is unlikely to match the display the bus has in its
        // environment.
        const QString own = QStringLiteral(":%1").arg(QCoreApplication::applicationPid() % 1000 + 100);
        qputenv("DISPLAY", own.toUtf8());
        // The expected display goes to the bus under a name of its own, not as DISPLAY. The bus's
        // own DISPLAY is left as it was, so it is up to the launch to bring over this program's
        // value.
        QVERIFY(setServerMode(QStringLiteral("display"), {{QStringLiteral("SEGMENTOR_TEST_DISPLAY"), own}}));
        DBusAutomation automation;
        QCOMPARE(errorOf([&] { automation.launch(kProgId); }), QString());
        QVERIFY(serverRunning());
    }

    // The sketch steps against a server that answers every call late: each step ends by its deadline with the
    // timeout's message naming its budget, although every single call is answered within its own limit; given
    // enough time, the step is done.
    void slowServerWithinTheStepsBudget_data() { addSlowServerRows(); }
    void slowServerWithinTheStepsBudget() {
        QFETCH(bool, drawing);
        QFETCH(int, budgetMs);
        QFETCH(QString, error);
        QVERIFY(setServerMode(QStringLiteral("slow")));
        // Started directly and not by startServer(), which would first overwrite the slow mode
        // just set.
        QVERIFY(busInterface().startService(kServiceName).isValid());
        DBusAutomation automation;
        checkStepEndsInTime(automation, drawing, budgetMs, error);
        // A failed check inside the helper returns from the helper alone, so the test has to ask
        // for it and stop here itself.
        if (QTest::currentTestFailed())
            return;
        // The count is checked for finished steps only, as a step cut off by its budget may have
        // sent part of its texts. Drawing sends three texts to the document, opening a new drawing
        // one.
        if (error.isEmpty())
            QCOMPARE(received(1).size(), drawing ? 3 : 1);
    }
};

// Runs with a QCoreApplication, which needs no display, so the test that points DISPLAY elsewhere
// does not disturb this program. The moc output is included below because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestAutomation)
#include "tst_automation.moc"
