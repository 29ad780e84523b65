// SPDX-License-Identifier: GPL-3.0-or-later
// The CAD host on a private session bus (the test runs under dbus-run-session): the program itself as the
// calculator meets it, and the objects in this process for what only the window can bring about.

#include "outline.h"

#include "cad/cadbus.h"
#include "cad/cadbus_qt.h"
#include "cadhost/busserver.h"
#include "cadhost/drawing.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <dbus/dbus.h>

#include <csignal>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

using namespace segmentor::cadhost;
using namespace segmentor::cadhost::test;
namespace bus = segmentor::cad::bus;
namespace member = segmentor::cad::member;
using bus::toQString;

namespace {

// The standard D-Bus interface behind Get, Set and GetAll. The tests call it by hand, so that they
// see the raw replies and the error names.
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// The full name of an error of the host's own, such as CommandRejected or NoDocument, as opposed
// to the errors that D-Bus itself defines.
QString hostError(const char* name) {
    return toQString(bus::kErrorPrefix) + QLatin1String(name);
}

// The full name of an error from the D-Bus standard set, expected where the call itself is wrong
// and not the text of a command.
QString standardError(const char* name) {
    return QStringLiteral("org.freedesktop.DBus.Error.") + QLatin1String(name);
}

// A call to `service`; its reply (or error) comes back through `connection`.
QDBusMessage callOn(const QDBusConnection& connection, const QString& service, const QString& path,
                    const QString& interface, const QString& member, const QVariantList& arguments = {}) {
    // A bare message needs no introspection first and is not checked against the interface, so
    // wrong members and argument types reach the host as they are.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, member);
    call.setArguments(arguments);
    // Blocks without running this thread's event loop, so the service has to live in another
    // process; objects served by this thread could not answer.
    return connection.call(call, QDBus::Block, bus::kCallTimeoutMs);
}

// Unwraps the reply of Get, whose value travels inside a D-Bus variant. A reply without one, such
// as an error, gives an invalid QVariant, which reads as false or as an empty string.
QVariant valueOf(const QDBusMessage& reply) {
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Words a reply for a failure message: the error's name and text, or "a reply" for anything that
// is not an error.
QByteArray describe(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? (reply.errorName() + u": "_s + reply.errorMessage()).toUtf8()
                                                      : QByteArray("a reply");
}

// The polylines of a Polylines() reply, each as its vertices.
std::vector<Polyline> polylinesOf(const QDBusMessage& reply) {
    std::vector<Polyline> polylines;
    // The type aad arrives as a QDBusArgument still to be demarshalled, which qdbus_cast does.
    // Each inner array is x and y in turn: 1, 2, 3, 4 becomes the vertices (1, 2) and (3, 4).
    for (const QList<double>& flat : qdbus_cast<QList<QList<double>>>(reply.arguments().value(0))) {
        Polyline& polyline = polylines.emplace_back();
        // The condition i + 1 < size keeps flat[i + 1] in range, so an odd number at the end would
        // be dropped.
        for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
            polyline.push_back({flat[i], flat[i + 1]});
    }
    return polylines;
}

// libdbus stops reading a connection while the messages it has read and not yet freed hold this many bytes or more
// (its default bound of a connection's received messages).
constexpr std::size_t kLibdbusReceivedBound = 63 * 1024 * 1024;

// Ends a private libdbus connection. libdbus wants such a connection closed by its owner before
// the last reference goes, so the order of the two calls matters.
struct DBusConnectionCloser {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
// Gives up the one reference that the test holds on a message it created or received.
struct DBusMessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using RawConnection = std::unique_ptr<DBusConnection, DBusConnectionCloser>;
using RawMessage = std::unique_ptr<DBusMessage, DBusMessageUnref>;

// The answer to a SendCommand call with a text of `length` bytes "x" to the host's document `path`: "a reply", or the
// error's name and message (also the library's own, when no reply came). Sent through libdbus on a connection of its
// own, so that the text is held once, in the message, and not again as a Qt string.
QByteArray sendLongCommand(const QString& path, std::size_t length) {
    DBusError error;
    dbus_error_init(&error);
    // Copies the name and the message before dbus_error_free releases the strings they point to.
    const auto failure = [&error] {
        const QByteArray text = QByteArray(error.name) + ": " + error.message;
        dbus_error_free(&error);
        return text;
    };
    // A private connection can be closed here without touching one that others in the process
    // share. Declared before the messages, it is destroyed after them.
    const RawConnection connection(dbus_bus_get_private(DBUS_BUS_SESSION, &error));
    if (!connection)
        return failure();
    // libdbus sets bus connections to end the whole process when they are disconnected. With this
    // off, a dropped connection comes back as an error that the test can report.
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    // The std::string temporaries supply the terminating zero that the C interface needs and live
    // until the end of this statement, by which time libdbus has copied them.
    const RawMessage call(dbus_message_new_method_call(std::string(bus::kServiceName).c_str(), qPrintable(path),
                                                       std::string(bus::kDocumentInterface).c_str(),
                                                       std::string(member::kSendCommand).c_str()));
    {
        // The inner scope frees this text before the call is sent: appending copies it into the
        // message, and tens of megabytes should not be held twice while waiting.
        const std::string text(length, 'x');
        const char* data = text.c_str();
        // For a string libdbus takes the address of the char pointer, not the pointer itself. It
        // returns false when memory runs out.
        if (!dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &data, DBUS_TYPE_INVALID))
            return "no memory for the call";
    }
    const RawMessage reply(
        dbus_connection_send_with_reply_and_block(connection.get(), call.get(), bus::kCallTimeoutMs, &error));
    // An error reply does not come back as a message: libdbus moves it into `error` and returns
    // null. A refusal by the host and a timeout therefore both pass through failure().
    return reply ? QByteArray("a reply") : failure();
}

// A figure of /proc/PID/status in bytes: VmRSS (the memory a process holds now) or VmHWM (the most it has held).
qint64 memoryOf(qint64 pid, const QByteArray& figure) {
    // A line such as "VmRSS:   12345 kB" gives 12345 * 1024 = 12641280 bytes. The colon added to
    // the figure makes the whole label match. The result is -1 if the process is gone or has no
    // such line, so callers must check for a positive value before subtracting.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(figure + ':'))
            return line.mid(figure.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

// Most tests talk to a fresh host process that init() starts and cleanup() ends, so numbering
// starts at document 1 and no drawing carries over. One bus name has one owner at a time, which is
// why starting waits for the name to appear and stopping waits for it to go. Tests that need
// another bus, another environment or objects in this process set these up beside host_, which
// keeps running meanwhile unless the test stops it.
class TestHostBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsHiddenWithOneEmptyDrawing();
    void introspectionNamesTheMembers_data();
    void introspectionNamesTheMembers();
    void outlineIsDrawnInTheActiveDrawing();
    void newDrawingBecomesTheActiveDocument();
    void rejectedInputIsAHostError_data();
    void rejectedInputIsAHostError();
    void visibleShowsAndHidesTheWindow();
    void malformedCallsAreRefused_data();
    void malformedCallsAreRefused();
    void secondStart_data();
    void secondStart();
    void noDocumentWhenEveryDrawingIsClosed();
    void hostOutlivesItsBusOnlyWhenShown_data();
    void hostOutlivesItsBusOnlyWhenShown();
    void busStartsTheHostHidden();
    void drawingAtItsBoundIsServed();
    void overlongTextIsRefusedAndTheHostGoesOn();
    void withoutADisplayTheHostSaysSo_data();
    void withoutADisplayTheHostSaysSo();

private:
    // Ends host_ if it runs and waits until the bus name is free; may be called again when the
    // host is already stopped.
    void stopHost();
    // Goes to whichever process owns the service name at the moment, be it host_ or a host that
    // the bus started.
    QDBusMessage call(const QString& path, const QString& interface, const QString& member,
                      const QVariantList& arguments = {}) const {
        return callOn(bus_, toQString(bus::kServiceName), path, interface, member, arguments);
    }
    QDBusMessage get(const QString& path, const QString& interface, const QString& property) const {
        return call(path, kProperties, QStringLiteral("Get"), {interface, property});
    }
    // The object path of the active drawing. An error reply, as when no drawing is open, gives an
    // empty path.
    QString activeDocument() const {
        return valueOf(get(toQString(bus::kApplicationPath), toQString(bus::kApplicationInterface),
                           toQString(member::kActiveDocument)))
            .value<QDBusObjectPath>()
            .path();
    }
    // For commands that have to succeed. A failed check marks the test as failed but returns from
    // this helper alone, so the calling test runs on.
    void sendCommand(const QString& path, const std::string& command) const {
        const QDBusMessage reply = call(path, toQString(bus::kDocumentInterface), toQString(member::kSendCommand),
                                        {QString::fromStdString(command)});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, describe(reply).constData());
    }
    bool hostVisible() const {
        return valueOf(get(toQString(bus::kApplicationPath), toQString(bus::kApplicationInterface),
                           toQString(member::kVisible)))
            .toBool();
    }

    // The test's shared connection to the session bus, used as the client in most tests and as the
    // serving side in noDocumentWhenEveryDrawingIsClosed().
    QDBusConnection bus_ = QDBusConnection::sessionBus();
    // The host under test. Its environment, set once in initTestCase(), is also the starting point
    // for the other hosts that tests launch.
    QProcess host_;
};

void TestHostBus::initTestCase() {
    QVERIFY2(bus_.isConnected(), "no session bus: the test runs under dbus-run-session");
    // The inherited environment carries the address of the private session bus, so the host joins
    // the same bus as the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window is created and shown without a display, so the tests of visibility run on a
    // machine without a desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host_.setProcessEnvironment(environment);
    // What the host prints as errors lands in the test's own log. Tests that have to read that
    // output start a QProcess of their own.
    host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void TestHostBus::init() {
    // Started as the bus starts it for the calculator.
    host_.start(QStringLiteral(SEGMENTOR_CAD), {QStringLiteral("--automation")});
    QVERIFY(host_.waitForStarted());
    // A started process is not yet a serving one. The bus can start the host itself from a service
    // file, so a call made before the name is taken could bring up a second host.
    QTRY_VERIFY_WITH_TIMEOUT(bus_.interface()->isServiceRegistered(toQString(bus::kServiceName)), 5000);
}

void TestHostBus::cleanup() {
    stopHost();
}

void TestHostBus::stopHost() {
    // A test may have stopped the host already, as busStartsTheHostHidden() does; cleanup() then
    // has just the name to wait for.
    if (host_.state() != QProcess::NotRunning) {
        // Sends SIGTERM, so the host has to end on that signal by itself, with or without unsaved
        // drawings.
        host_.terminate();
        QVERIFY(host_.waitForFinished());
    }
    // The bus drops the name when it notices the closed connection, which may be a little after
    // the process ends. If the next init() still saw the old name, it would take the new host for
    // ready too early.
    QTRY_VERIFY(!bus_.interface()->isServiceRegistered(toQString(bus::kServiceName)));
}

void TestHostBus::startsHiddenWithOneEmptyDrawing() {
    const QString document = activeDocument();
    QCOMPARE(document, toQString(bus::kDocumentPathPrefix) + QStringLiteral("1"));
    QCOMPARE(valueOf(get(document, toQString(bus::kDocumentInterface), toQString(member::kName))).toString(),
             QStringLiteral("Чертеж1"));
    QVERIFY(!hostVisible());
    const QDBusMessage polylines = call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines));
    // An error reply would also yield no polylines below. The signature tells a true empty list,
    // typed aad, from an error, whose argument is a string.
    QCOMPARE(polylines.signature(), QStringLiteral("aad"));
    QVERIFY(polylinesOf(polylines).empty());
}

void TestHostBus::introspectionNamesTheMembers_data() {
    // The rows hold fragments of the introspection XML that are matched as text: the order of the
    // members is free, but spacing and attribute order inside a fragment count.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("application")
        << toQString(bus::kApplicationPath)
        << QStringList{QStringLiteral("<interface name=\"%1\">").arg(toQString(bus::kApplicationInterface)),
                       QStringLiteral("<property name=\"ActiveDocument\" type=\"o\" access=\"read\"/>"),
                       QStringLiteral("<property name=\"Visible\" type=\"b\" access=\"readwrite\"/>")};
    QTest::newRow("document") << toQString(bus::kDocumentPathPrefix) + QStringLiteral("1")
                              << QStringList{
                                     QStringLiteral("<interface name=\"%1\">").arg(toQString(bus::kDocumentInterface)),
                                     QStringLiteral("<method name=\"SendCommand\">"),
                                     QStringLiteral("<arg name=\"text\" type=\"s\" direction=\"in\"/>"),
                                     QStringLiteral("<method name=\"Polylines\">"),
                                     QStringLiteral("<arg name=\"polylines\" type=\"aad\" direction=\"out\"/>"),
                                     QStringLiteral("<property name=\"Name\" type=\"s\" access=\"read\"/>")};
}

void TestHostBus::introspectionNamesTheMembers() {
    QFETCH(QString, path);
    QFETCH(QStringList, members);
    const QDBusMessage reply =
        call(path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString xml = reply.arguments().value(0).toString();
    // Searches for one fragment at a time, so a failure names the missing one and shows the whole
    // XML.
    for (const QString& member : members)
        QVERIFY2(xml.contains(member), qPrintable(member + QStringLiteral(" not in ") + xml));
}

void TestHostBus::outlineIsDrawnInTheActiveDrawing() {
    const QString document = activeDocument();
    // Sent as three calls, as separate inputs to one command line: each has to leave it at its
    // prompt, or the next would be read as the rest of the one before.
    for (const std::string& command : {kDefaultOutlineCommand, kZoomExtentsCommand, kRegenerateCommand})
        sendCommand(document, command);
    const std::vector<Polyline> polylines =
        polylinesOf(call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines)));
    // Zooming and regenerating must not add to the drawing, so one polyline is expected after
    // three commands. The size is checked first because polylines[0] needs it.
    QCOMPARE(polylines.size(), std::size_t(1));
    QCOMPARE(polylines[0], kDefaultOutline);
}

void TestHostBus::newDrawingBecomesTheActiveDocument() {
    const QString first = activeDocument();
    // The \r stands for the Enter key that ends the command's name.
    sendCommand(first, "_qnew\r");
    const QString second = activeDocument();
    // Documents are numbered in order of creation, and the number appears both in the object path
    // and in the drawing's name.
    QCOMPARE(second, toQString(bus::kDocumentPathPrefix) + QStringLiteral("2"));
    QCOMPARE(valueOf(get(second, toQString(bus::kDocumentInterface), toQString(member::kName))).toString(),
             QStringLiteral("Чертеж2"));
    sendCommand(second, kDefaultOutlineCommand);
    QCOMPARE(polylinesOf(call(second, toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).size(),
             std::size_t(1));
    // Drawing in the second document leaves the first empty: the object path of a call decides
    // which drawing receives the text.
    QVERIFY(polylinesOf(call(first, toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).empty());
}

void TestHostBus::rejectedInputIsAHostError_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << QStringLiteral("_circle\r") << QStringLiteral("Неизвестная команда «CIRCLE»");
    // The first vertex is accepted before "abc" is refused, so the error arrives in the middle of
    // a polyline.
    QTest::newRow("bad point") << QStringLiteral("_pline\r0,0\rabc\r") << QStringLiteral("Неверная точка «abc»");
    // The space after _w ends the word just as Enter would, so the option is judged without a \r.
    QTest::newRow("zoom window") << QStringLiteral("_.zoom _w ")
                                 << QStringLiteral(
                                        "Неподдерживаемый параметр ZOOM «_w»: поддерживается только E (границы)");
}

void TestHostBus::rejectedInputIsAHostError() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    const QString document = activeDocument();
    // Not through sendCommand(), which would count the expected error as a failure.
    const QDBusMessage reply =
        call(document, toQString(bus::kDocumentInterface), toQString(member::kSendCommand), {command});
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), hostError("CommandRejected"));
    QCOMPARE(reply.errorMessage(), message);
    // The command line is back at its prompt.
    sendCommand(document, kDefaultOutlineCommand);
    // One polyline, not two: the vertex 0,0 entered before the bad point must not have stayed in
    // the drawing.
    QCOMPARE(polylinesOf(call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).size(),
             std::size_t(1));
}

void TestHostBus::visibleShowsAndHidesTheWindow() {
    const auto setVisible = [this](bool visible) {
        // Set takes the interface, the property and the value in a variant. The QDBusVariant makes
        // the bool travel as type v; a plain bool would give the call the wrong signature.
        return call(toQString(bus::kApplicationPath), kProperties, QStringLiteral("Set"),
                    {toQString(bus::kApplicationInterface), toQString(member::kVisible),
                     QVariant::fromValue(QDBusVariant(visible))});
    };
    // The reply is awaited before the property is read back, so the state must have changed by the
    // time the host answers. Showing comes first because the host starts hidden, where hiding
    // would prove nothing.
    QCOMPARE(setVisible(true).type(), QDBusMessage::ReplyMessage);
    QVERIFY(hostVisible());
    QCOMPARE(setVisible(false).type(), QDBusMessage::ReplyMessage);
    QVERIFY(!hostVisible());
}

void TestHostBus::malformedCallsAreRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    const QString application = toQString(bus::kApplicationPath);
    const QString document = toQString(bus::kDocumentPathPrefix) + QStringLiteral("1");
    const QString applicationInterface = toQString(bus::kApplicationInterface);
    // The value has the property's own type, an object path, so the sole ground for refusal is
    // that the property is read-only.
    QTest::newRow("write ActiveDocument")
        << application << kProperties << "Set"
        << QVariantList{applicationInterface, u"ActiveDocument"_s,
                        QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(u"/Documents/1"_s))))}
        << standardError("PropertyReadOnly");
    // The text "true" must not be converted to a bool: the type inside the variant has to be
    // right.
    QTest::newRow("Visible as a string") << application << kProperties << "Set"
                                         << QVariantList{applicationInterface, u"Visible"_s,
                                                         QVariant::fromValue(QDBusVariant(QStringLiteral("true")))}
                                         << standardError("InvalidArgs");
    QTest::newRow("unknown property") << application << kProperties << "Get"
                                      << QVariantList{applicationInterface, u"Documents"_s}
                                      << standardError("UnknownProperty");
    // Name does exist on this object, but under the document interface; asked for under the
    // application's, it is unknown.
    QTest::newRow("property of another interface")
        << document << kProperties << u"Get"_s << QVariantList{applicationInterface, u"Name"_s}
        << standardError("UnknownProperty");
    QTest::newRow("unknown method") << document << toQString(bus::kDocumentInterface) << "Close" << QVariantList{}
                                    << standardError("UnknownMethod");
    // The number travels as a 32-bit integer, so the method exists but its signature does not fit.
    QTest::newRow("SendCommand with a number") << document << toQString(bus::kDocumentInterface) << "SendCommand"
                                               << QVariantList{42} << standardError("InvalidArgs");
    // A fresh host has one drawing, so there is no object at number 2. The text itself would be a
    // valid command.
    QTest::newRow("no such document") << toQString(bus::kDocumentPathPrefix) + QStringLiteral("2")
                                      << toQString(bus::kDocumentInterface) << "SendCommand"
                                      << QVariantList{QStringLiteral("_qnew\r")} << standardError("UnknownObject");
}

void TestHostBus::malformedCallsAreRefused() {
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    const QDBusMessage reply = call(path, interface, member, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    // Some text is required, but its wording is left open because it is meant for diagnosis.
    QVERIFY(!reply.errorMessage().isEmpty());
    // The host goes on serving.
    QCOMPARE(activeDocument(), toQString(bus::kDocumentPathPrefix) + QStringLiteral("1"));
}

void TestHostBus::secondStart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("shown");
    // Without arguments the second process has the running host show its window and counts that as
    // success. With --automation it changes nothing and exits with 1.
    QTest::newRow("by the user: shows the running host") << QStringList{} << 0 << true;
    QTest::newRow("by the bus: not needed") << QStringList{QStringLiteral("--automation")} << 1 << false;
}

void TestHostBus::secondStart() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, shown);
    // A mark to recognise the first host by: a host that had replaced it would start with an empty
    // drawing.
    sendCommand(activeDocument(), kDefaultOutlineCommand);
    QProcess second;
    // The same bus address, so that the two processes compete for one name, and the same offscreen
    // platform.
    second.setProcessEnvironment(host_.processEnvironment());
    second.start(QStringLiteral(SEGMENTOR_CAD), arguments);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), exitCode);
    // Both kinds of start say on standard error that another instance runs, whatever their exit
    // code.
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("другой экземпляр")));
    QCOMPARE(hostVisible(), shown);
    // The running host, with its drawing, still serves the name.
    QCOMPARE(host_.state(), QProcess::Running);
    QCOMPARE(polylinesOf(call(activeDocument(), toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).size(),
             std::size_t(1));
}

void TestHostBus::noDocumentWhenEveryDrawingIsClosed() {
    // The objects in this process, under this connection's unique name, called through a second connection; the
    // replies need this thread's event loop, so the calls wait for them while it runs.
    Drawings drawings;
    drawings.create();
    drawings.create();
    QWidget window;
    // Serves these drawings from bus_. The plain widget takes the window's place, since nothing
    // here depends on what the window shows.
    BusServer server(bus_, drawings, &window);
    QVERIFY(server.registerObjects());
    // A connection under a name of its own is separate from the shared session connection, so the
    // calls really pass through the bus.
    const QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    const auto callHere = [&](const QString& path, const QString& interface, const QString& member,
                              const QVariantList& arguments) {
        // Addressed by unique name because the well-known one belongs to host_, which init() has
        // started and which would answer instead.
        QDBusMessage message = QDBusMessage::createMethodCall(bus_.baseService(), path, interface, member);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message, bus::kCallTimeoutMs);
        // An unanswered call gives an invalid reply, which the comparisons below refuse.
        if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 5000))
            qWarning("%s: no reply within 5 seconds", qPrintable(member));
        return pending.reply();
    };
    const auto getActive = [&] {
        return callHere(toQString(bus::kApplicationPath), kProperties, QStringLiteral("Get"),
                        {toQString(bus::kApplicationInterface), toQString(member::kActiveDocument)});
    };
    // The drawing created last is the active one.
    QCOMPARE(valueOf(getActive()).value<QDBusObjectPath>().path(), toQString(bus::kDocumentPathPrefix) + u"2"_s);
    // at() counts from 0 while paths count from 1, so at(1) is the document at number 2. With it
    // closed, the remaining one becomes active.
    drawings.close(drawings.at(1));
    QCOMPARE(valueOf(getActive()).value<QDBusObjectPath>().path(), toQString(bus::kDocumentPathPrefix) + u"1"_s);
    const QDBusMessage closed = callHere(toQString(bus::kDocumentPathPrefix) + u"2"_s,
                                         toQString(bus::kDocumentInterface), toQString(bus::kPolylines), {});
    // The object goes with its drawing: its path must stop answering, not fall over to another
    // document.
    QCOMPARE(closed.errorName(), standardError("UnknownObject"));
    drawings.close(drawings.at(0));
    const QDBusMessage none = getActive();
    QCOMPARE(none.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(none.errorName(), hostError("NoDocument"));
    QCOMPARE(none.errorMessage(), QStringLiteral("Нет открытого чертежа"));
    // Every readable property but the missing one.
    const QDBusMessage all = callHere(toQString(bus::kApplicationPath), kProperties, QStringLiteral("GetAll"),
                                      {toQString(bus::kApplicationInterface)});
    // GetAll must not fail as a whole because one property has no value: ActiveDocument is left
    // out and Visible still comes.
    QCOMPARE(qdbus_cast<QVariantMap>(all.arguments().value(0)).keys(), QStringList{toQString(member::kVisible)});
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

void TestHostBus::hostOutlivesItsBusOnlyWhenShown_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("outlives");
    QTest::newRow("hidden, started by the bus") << QStringList{QStringLiteral("--automation")} << false;
    QTest::newRow("shown, started by the user") << QStringList{} << true;
}

// Takes the bus away from a host that holds an unsaved drawing and watches whether it ends. The
// bus and the host are both local to the test, so host_ and the shared session bus stay untouched.
void TestHostBus::hostOutlivesItsBusOnlyWhenShown() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, outlives);
    // A bus of this test's own that it can end.
    QProcess daemon;
    // --nofork keeps the daemon as this QProcess's own child, so that terminate() reaches it.
    // --print-address writes the address as a line on standard output, which is read next.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(daemon.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QDBusConnection ownBus = QDBusConnection::connectToBus(address, QStringLiteral("own"));
    QVERIFY(ownBus.isConnected());
    QProcess host;
    QProcessEnvironment environment = host_.processEnvironment();
    // Overrides the address copied from host_, so that this host joins the bus that the test can
    // end.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(SEGMENTOR_CAD), arguments);
    QTRY_VERIFY_WITH_TIMEOUT(ownBus.interface()->isServiceRegistered(toQString(bus::kServiceName)), 5000);
    // An unsaved drawing: a hidden host, which nobody can show any more, still ends without asking.
    const QDBusMessage drawn =
        callOn(ownBus, toQString(bus::kServiceName), toQString(bus::kDocumentPathPrefix) + u"1"_s,
               toQString(bus::kDocumentInterface), toQString(member::kSendCommand),
               {QString::fromStdString(kDefaultOutlineCommand)});
    QVERIFY2(drawn.type() == QDBusMessage::ReplyMessage, describe(drawn).constData());
    QDBusConnection::disconnectFromBus(QStringLiteral("own"));
    daemon.terminate();
    QVERIFY(daemon.waitForFinished());
    if (outlives) {
        // Still running after a second without its bus counts as outliving it. The test then ends
        // it with SIGTERM, which has to work although the drawing is unsaved.
        QVERIFY(!host.waitForFinished(1000));
        host.terminate();
        QVERIFY(host.waitForFinished());
    } else {
        // Nothing is sent to the process: it has to notice the lost bus and leave by itself, with
        // exit code 0 and not by a crash.
        QVERIFY(host.waitForFinished(5000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
    }
}

void TestHostBus::busStartsTheHostHidden() {
    // No host runs, as when the calculator finds none; the bus starts one from the test's service folder.
    stopHost();
    // Waits for the bus's answer to the start request, so the name can be checked right after it
    // without polling.
    const QDBusReply<void> started = bus_.interface()->startService(toQString(bus::kServiceName));
    QVERIFY2(started.isValid(), qPrintable(started.error().message()));
    QVERIFY(bus_.interface()->isServiceRegistered(toQString(bus::kServiceName)));
    QCOMPARE(activeDocument(), toQString(bus::kDocumentPathPrefix) + QStringLiteral("1"));
    QVERIFY(!hostVisible());
    // This host is a child of the bus and not of host_, so the bus is asked for its process id to
    // end it.
    const QDBusReply<uint> pid = bus_.interface()->servicePid(toQString(bus::kServiceName));
    QVERIFY(pid.isValid());
    QCOMPARE(::kill(static_cast<pid_t>(pid.value()), SIGTERM), 0);
    // cleanup() does not end this process, since host_ is not running. The name has to be free
    // before the next test starts its own host.
    QTRY_VERIFY(!bus_.interface()->isServiceRegistered(toQString(bus::kServiceName)));
}

void TestHostBus::drawingAtItsBoundIsServed() {
    // The most vertices a drawing holds, in polylines of the most vertices each.
    const QString document = activeDocument();
    std::string points;
    // Every vertex is ended by its own \r; the same point repeated is enough, since duplicates
    // count towards the bound too.
    for (std::size_t i = 0; i < CommandLine::kMaxPolylineVertices; ++i)
        points += "1,2\r";
    // The refusal checked below needs the drawing to be exactly full, so the limit per polyline
    // has to divide the limit per drawing without a remainder.
    const std::size_t polylines = Drawing::kMaxVertices / CommandLine::kMaxPolylineVertices;
    // The last \r, with nothing typed before it, ends the polyline and leaves the command line
    // ready for the next round.
    for (std::size_t i = 0; i < polylines; ++i)
        sendCommand(document, "_pline\r" + points + "\r");
    // The largest reply the host can be asked for: the whole full drawing in one message, within
    // the usual call timeout.
    const QDBusMessage all = call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines));
    QVERIFY2(all.type() == QDBusMessage::ReplyMessage, describe(all).constData());
    const std::vector<Polyline> served = polylinesOf(all);
    QCOMPARE(served.size(), polylines);
    for (const Polyline& polyline : served)
        QCOMPARE(polyline.size(), CommandLine::kMaxPolylineVertices);
    // One vertex more is refused; the host keeps its drawing and goes on serving.
    const QDBusMessage beyond = call(document, toQString(bus::kDocumentInterface), toQString(member::kSendCommand),
                                     {QStringLiteral("_pline 1,2 ")});
    QCOMPARE(beyond.errorName(), hostError("CommandRejected"));
    QCOMPARE(beyond.errorMessage(), QStringLiteral("В чертеже может быть не более 1000000 вершин"));
    QCOMPARE(host_.state(), QProcess::Running);
    // The refused vertex must leave no polyline of its own, so the count is the same as before.
    QCOMPARE(polylinesOf(call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).size(),
             polylines);
}

void TestHostBus::overlongTextIsRefusedAndTheHostGoesOn() {
    // One message more than libdbus holds at once for a connection: refused as any too long text.
    const QString document = activeDocument();
    // 63 MiB plus 1 MiB is 67108864 bytes, so this one message is enough to pass the bound.
    const std::size_t length = kLibdbusReceivedBound + 1024 * 1024;
    // Read before the long text is sent, as the level from which the growth is measured. The build
    // with AddressSanitizer makes no use of it.
    [[maybe_unused]] const qint64 before = memoryOf(host_.processId(), "VmRSS");
    QCOMPARE(sendLongCommand(document, length),
             hostError("CommandRejected").toUtf8() + ": Текст команды длиннее 1000000 символов");
    // The host still reads the bus: it answers the next calls, and draws.
    sendCommand(document, kDefaultOutlineCommand);
    QCOMPARE(polylinesOf(call(document, toQString(bus::kDocumentInterface), toQString(bus::kPolylines))).size(),
             std::size_t(1));
    // It held the message as libdbus read it and the text as Qt DBus gives it (2 bytes a character), and no copies
    // of the text in UTF-8 on top, which would come to 5 bytes a character. (AddressSanitizer holds freed memory back
    // for a while, so there what the host held at most tells nothing.)
#ifndef __SANITIZE_ADDRESS__
    const qint64 most = memoryOf(host_.processId(), "VmHWM");
    // memoryOf() gives -1 when a figure cannot be read, which would make the difference below
    // meaningless.
    QVERIFY(before > 0 && most > 0);
    // The limit lies between the two cases: message and Qt text take 3 bytes a character,
    // 201326592 in all, and a further UTF-8 copy or two would bring that to 5, or 335544320. The
    // limit is 4 a character, 268435456. VmHWM is a peak, so memory already given back counts as
    // well.
    QVERIFY2(most - before < qint64(4 * length),
             qPrintable(QStringLiteral("the host grew by %1 bytes for a text of %2").arg(most - before).arg(length)));
#endif
}

void TestHostBus::withoutADisplayTheHostSaysSo_data() {
    QTest::addColumn<QString>("display"); // empty: not set
    QTest::addColumn<QString>("shown");   // how the line names it
    // The empty string makes the test leave DISPLAY out of the environment; the host must then say
    // that it is not set.
    QTest::newRow("no display variable") << QString() << QStringLiteral("DISPLAY не задан");
    // Here the variable is set but no server answers, and the message has to quote its value.
    QTest::newRow("a display nobody serves") << QStringLiteral(":7391") << QStringLiteral("DISPLAY=:7391");
}

void TestHostBus::withoutADisplayTheHostSaysSo() {
    QFETCH(QString, display);
    QFETCH(QString, shown);
    // As a session bus started before the desktop starts the host: the window system's plugin, and no display.
    QProcessEnvironment environment = host_.processEnvironment();
    // Replaces the offscreen platform of the copied environment, which would come up without any
    // display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Both variables may be inherited from the desktop on which the test runs, and the host would
    // then find a working display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(SEGMENTOR_CAD), {QStringLiteral("--automation")});
    // host_ still holds the service name on the same bus, so the missing display has to be
    // reported ahead of any complaint about another instance.
    QVERIFY(host.waitForFinished(10000));
    // Qt's own reaction to a platform plugin that cannot start is to abort, which would count as a
    // crash. The host has to find the problem itself and leave with code 1.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(host.readAllStandardError());
    // Exactly one line: the host's message stands without further warnings from Qt or the plugin
    // beside it.
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    QVERIFY2(error.startsWith(QStringLiteral("segmentor-cad: не удалось подключиться к дисплею (%1, "
                                             "WAYLAND_DISPLAY не задан)")
                                  .arg(shown)),
             qPrintable(error));
}

// Runs the tests with a full application object and not a guiless one, because one of them creates
// a QWidget in this process.
QTEST_MAIN(TestHostBus)
#include "tst_hostbus.moc"
