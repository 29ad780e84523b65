// SPDX-License-Identifier: GPL-3.0-or-later
// The COM automation against the test server (com_test_server.cpp), which this test registers for the CAD program's
// identifier in the Wine prefix that it runs in; COM starts the server from there. The server writes what it
// receives to a log in the test's folder and takes its orders from a mode file there and from the texts it is sent.
//
// The failure texts are those seen under Wine 8, where the Windows tests run: its system has no messages for COM's
// own codes, so those read "OLE error" and the code; the messages it has end in ".\r\n", which goes.
#include "cad/com_automation.h"

#include "automation_support.h"
#include "cad/commands.h"
#include "cad/sketch.h"
#include "com_server_log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

#include <objbase.h>
#include <tlhelp32.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::cad;
using segmentor::cad::test::addSlowServerRows;
using segmentor::cad::test::checkStepEndsInTime;
using segmentor::cad::test::ComServerLog;
using segmentor::cad::test::errorOf;
using segmentor::cad::test::useMember;

namespace {

// Under Wine the Unix root is drive Z:.
QString windowsPath(const QString& unixPath) {
    return QStringLiteral("Z:") + QString(unixPath).replace(u'/', u'\\');
}

const QString kServer = windowsPath(QString::fromUtf8(SEGMENTOR_COM_TEST_SERVER));
const QString kExitProbe = windowsPath(QString::fromUtf8(SEGMENTOR_COM_EXIT_PROBE));
const std::string kProgId(kCadProgId);

const QString kNotRunning = QStringLiteral("OLE error 800401E3");     // MK_E_UNAVAILABLE
const QString kInvalidClass = QStringLiteral("OLE error 800401F3");   // CO_E_CLASSSTRING
const QString kTypeMismatch = QStringLiteral("OLE error 80020005");   // DISP_E_TYPEMISMATCH
const QString kMemberNotFound = QStringLiteral("OLE error 80020003"); // DISP_E_MEMBERNOTFOUND
const QString kBadParamCount = QStringLiteral("OLE error 8002000E");  // DISP_E_BADPARAMCOUNT
const QString kGone = QStringLiteral("Автокад больше не запущен");

// The system's own message for `code` without the ".\r\n" that ends it, or an empty text when it has none.
QString systemMessage(HRESULT code) {
    wchar_t buffer[1024];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        DWORD(code), 0, buffer, DWORD(std::size(buffer)), nullptr);
    QString text = QString::fromWCharArray(buffer, int(length));
    return text.endsWith(QLatin1String(".\r\n")) ? text.chopped(3) : QString();
}

// A result whose outline texts have the given length and ordinates.
ElbowResult outlineResult(double length, double firstOrdinate) {
    ElbowResult result;
    result.DevelopmentLengthMm = length;
    for (int i = 0; i < 13; ++i)
        result.MarkingOrdinates[i] = firstOrdinate - 10.0 * i;
    return result;
}

} // namespace

class TestComAutomation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void unknownProgId_data();
    void unknownProgId();
    void attachWithNothingRunning();
    void attachToRunning_data();
    void attachToRunning();
    void sketchSteps_data();
    void sketchSteps();
    void textsReachTheServer_data();
    void textsReachTheServer();
    void memberError_data();
    void memberError();
    void serverException_data();
    void serverException();
    void everyReferenceGoesBack();
    void timeout_data();
    void timeout();
    void slowServerWithinTheStepsBudget_data();
    void slowServerWithinTheStepsBudget();
    void launchTimeout();
    void launchFailure();
    void launchBesideAHungServer_data();
    void launchBesideAHungServer();
    void serverEndsMidCall();
    void callingThreads_data();
    void callingThreads();
    void sentMessagesAnsweredWhileWaiting();
    void exitWithAHungCall();

private:
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    void setMode(const QByteArray& mode) const;
    bool releaseHang(DWORD server) const;
    bool startByHand(QProcess& process) const;
    static bool suspendThreads(DWORD process, bool suspend);

    QTemporaryDir folder_;
    const ComServerLog log_{folder_.path()};
};

void TestComAutomation::initTestCase() {
    QVERIFY(folder_.isValid());
    QCOMPARE(QProcess::execute(kServer, {QStringLiteral("/register"), QDir::toNativeSeparators(folder_.path())}), 0);
}

void TestComAutomation::cleanupTestCase() {
    QCOMPARE(QProcess::execute(kServer, {QStringLiteral("/unregister")}), 0);
}

void TestComAutomation::init() {
    QFile::remove(path(QStringLiteral("log.txt")));
    setMode({});
}

// No server outlives its test: once the test has let go of its objects, every server that it started ends.
void TestComAutomation::cleanup() {
    bool allEnded = true;
    for (const DWORD server : log_.servers()) {
        const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, server);
        if (process == nullptr)
            continue;
        const bool ended = WaitForSingleObject(process, 15000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process, 1);
        CloseHandle(process);
        allEnded = allEnded && ended;
    }
    QVERIFY2(allEnded, qPrintable(log_.lines().join(u'\n')));
}

// The server's mode for its next start; it always ends with its last client, so that a reference left behind shows.
void TestComAutomation::setMode(const QByteArray& mode) const {
    QFile file(path(QStringLiteral("mode.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("linger 0 " + mode);
}

bool TestComAutomation::releaseHang(DWORD server) const {
    const QString name = QStringLiteral("SegmentorComTestServer.%1.release").arg(server);
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, reinterpret_cast<const wchar_t*>(name.utf16()));
    if (event == nullptr)
        return false;
    const bool set = SetEvent(event);
    CloseHandle(event);
    return set;
}

bool TestComAutomation::startByHand(QProcess& process) const {
    process.start(kServer, {QDir::toNativeSeparators(folder_.path())});
    return process.waitForStarted() && QTest::qWaitFor([this] { return !log_.servers().isEmpty(); }, 10000);
}

// Stops every thread of a process, as a program does that the system has stopped, or lets them go on.
bool TestComAutomation::suspendThreads(DWORD process, bool suspend) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int done = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process)
            continue;
        if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            done += (suspend ? SuspendThread(thread) : ResumeThread(thread)) != DWORD(-1);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return done > 0;
}

void TestComAutomation::unknownProgId_data() {
    QTest::addColumn<QString>("progId");
    QTest::newRow("empty") << "";
    QTest::newRow("another program") << "Excel.Application";
    QTest::newRow("part of the name") << "AutoCAD";
    QTest::newRow("with a blank") << "AutoCAD.Application ";
    QTest::newRow("Cyrillic") << "Автокад.Приложение";
}

void TestComAutomation::unknownProgId() {
    QFETCH(QString, progId);
    ComAutomation automation;
    const std::string id = progId.toStdString();
    QCOMPARE(errorOf([&] { automation.attach(id); }), kInvalidClass);
    QCOMPARE(errorOf([&] { automation.launch(id); }), kInvalidClass);
    QVERIFY(log_.servers().isEmpty());
}

void TestComAutomation::attachWithNothingRunning() {
    ComAutomation automation;
    QCOMPARE(errorOf([&] { automation.attach(kProgId); }), kNotRunning);
    QVERIFY(log_.servers().isEmpty());
}

void TestComAutomation::attachToRunning_data() {
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("progId");
    QTest::newRow("launched") << false << "AutoCAD.Application";
    QTest::newRow("started by hand") << true << "AutoCAD.Application";
    QTest::newRow("identifier in other case") << false << "autocad.APPLICATION";
}

// Attaching reaches the instance that runs, the one that was launched or the one the user started, and starts none.
void TestComAutomation::attachToRunning() {
    QFETCH(bool, byHand);
    QFETCH(QString, progId);
    ComAutomation automation;
    QProcess process;
    std::unique_ptr<AutomationObject> launched;
    if (byHand)
        QVERIFY(startByHand(process));
    else
        QCOMPARE(errorOf([&] { launched = automation.launch(kProgId); }), QString());
    QCOMPARE(log_.servers().size(), 1);
    const DWORD server = log_.servers().constFirst();
    QCOMPARE(errorOf([&] { automation.attach(progId.toStdString())->setBool("Visible", true); }), QString());
    QCOMPARE(log_.servers().size(), 1);
    QVERIFY(log_.lines().contains(QStringLiteral("%1 put Visible -1").arg(server)));
    if (byHand) {
        QVERIFY(PostThreadMessageW(log_.threadOf(server), WM_QUIT, 0, 0));
        QVERIFY(process.waitForFinished(10000));
    }
}

void TestComAutomation::sketchSteps_data() {
    QTest::addColumn<bool>("running");
    QTest::newRow("running instance") << true;
    QTest::newRow("launched and let go") << false;
}

// The two steps of a sketch as the section window takes them, each member name looked up at every call and the
// texts passed on unchanged: a running instance gets a new drawing first; one that was launched, and let go at once,
// still runs when the drawing step attaches.
void TestComAutomation::sketchSteps() {
    QFETCH(bool, running);
    setMode("linger 3000");
    ComAutomation automation;
    std::unique_ptr<AutomationObject> launched;
    QStringList expected;
    if (running) {
        QCOMPARE(errorOf([&] { launched = automation.launch(kProgId); }), QString());
        QCOMPARE(errorOf([&] { openNewDrawing(automation); }), QString());
        expected << u"resolve ActiveDocument"_s << u"get ActiveDocument"_s << u"resolve SendCommand"_s
                 << u"call SendCommand "_s + ComServerLog::escaped(QString::fromUtf8(kNewDrawingCommand));
    } else {
        QCOMPARE(errorOf([&] { launchCad(automation); }), QString());
        QTRY_COMPARE_WITH_TIMEOUT(log_.events(QStringLiteral("connections")).constLast(), u"connections 0", 5000);
    }
    const ElbowResult result = outlineResult(1596.9, 180.4);
    QCOMPARE(errorOf([&] { drawOutline(automation, result); }), QString());
    expected << u"resolve visible"_s << u"put Visible -1"_s;
    for (const std::string& text : BuildSketchCommands(result)) {
        expected << u"resolve ActiveDocument"_s << u"get ActiveDocument"_s << u"resolve SendCommand"_s
                 << u"call SendCommand "_s + ComServerLog::escaped(QString::fromStdString(text));
    }
    QStringList seen = log_.events();
    seen.removeIf([](const QString& event) { return event.startsWith(u"start ") || event.startsWith(u"connections"); });
    QCOMPARE(seen, expected);
    QCOMPARE(log_.servers().size(), 1);
}

void TestComAutomation::textsReachTheServer_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("received");
    QTest::newRow("command line input") << QByteArray("_line\r0,0\r10,0\r\r") << "_line\r0,0\r10,0\r\r";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("Cyrillic") << QByteArray("Отрезок") << "Отрезок";
    QTest::newRow("beyond the basic plane") << QByteArray("\xf0\x9d\x84\x9e") << "\U0001D11E";
    QTest::newRow("backslash and tab") << QByteArray("a\\b\tc") << "a\\b\tc";
    QTest::newRow("malformed UTF-8") << QByteArray("a\xff"
                                                   "b")
                                     << "a\uFFFDb";
}

// The program's UTF-8 texts arrive as the same characters in the server's strings.
void TestComAutomation::textsReachTheServer() {
    QFETCH(QByteArray, text);
    QFETCH(QString, received);
    ComAutomation automation;
    QCOMPARE(
        errorOf([&] {
            automation.launch(kProgId)->getObject("ActiveDocument")->callWithString("SendCommand", text.toStdString());
        }),
        QString());
    QCOMPARE(log_.events(QStringLiteral("call")),
             QStringList{u"call SendCommand "_s + ComServerLog::escaped(received)});
}

// Names that the object does not know, and known members used in a way that their kind does not allow.
void TestComAutomation::memberError_data() {
    QTest::addColumn<bool>("onDocument");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("error");
    const auto row = [](const char* name, bool onDocument, const char* operation, const char* member,
                        const QString& error) {
        QTest::newRow(name) << onDocument << QString::fromUtf8(operation) << QString::fromUtf8(member) << error;
    };
    const auto unknown = [](const char* member) { return QString::fromStdString(memberNotSupported(member)); };
    row("read an unknown name", false, "get", "Nothing", unknown("Nothing"));
    row("write an unknown name", false, "set", "Nothing", unknown("Nothing"));
    row("call an unknown name", true, "call", "Nothing", unknown("Nothing"));
    row("empty name", true, "call", "", unknown(""));
    row("Cyrillic name", true, "call", "Команда", unknown("Команда"));
    row("another object's member", true, "get", "ActiveDocument", unknown("ActiveDocument"));
    row("read a text property", true, "get", "Name", kTypeMismatch);
    row("read a Boolean property", false, "get", "Visible", kTypeMismatch);
    row("write a read-only property", false, "set", "ActiveDocument", kMemberNotFound);
    row("write a method", true, "set", "SendCommand", kMemberNotFound);
    row("call a property", false, "call", "Visible", kMemberNotFound);
    row("read a method with an argument", true, "get", "SendCommand", kBadParamCount);
}

void TestComAutomation::memberError() {
    QFETCH(bool, onDocument);
    QFETCH(QString, operation);
    QFETCH(QString, member);
    QFETCH(QString, error);
    ComAutomation automation;
    std::unique_ptr<AutomationObject> application;
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(errorOf([&] {
                 application = automation.launch(kProgId);
                 document = application->getObject("ActiveDocument");
             }),
             QString());
    AutomationObject& object = onDocument ? *document : *application;
    QCOMPARE(errorOf([&] { useMember(object, operation, member.toStdString()); }), error);
    QCOMPARE(log_.events(QStringLiteral("resolve")).constLast(), u"resolve "_s + member);
    QVERIFY(log_.events(QStringLiteral("call")).isEmpty());
    QVERIFY(log_.events(QStringLiteral("put")).isEmpty());
}

// Failures that the server reports as exceptions: its description without what trails it, or, when that leaves
// nothing, the system's message for the server's code.
void TestComAutomation::serverException_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("blanks and full stops") << "fail|80004005|0|Bad command.  . "
                                           << "Bad command";
    QTest::newRow("line break") << "fail|80004005|0|Unknown command \"_CIRCLE\" .\r\n"
                                << "Unknown command \"_CIRCLE\"";
    QTest::newRow("inner full stops stay") << "fail|80004005|0|Point 1.5. Try again.\t"
                                           << "Point 1.5. Try again";
    QTest::newRow("leading blanks stay") << "fail|80004005|0|  Busy"
                                         << "  Busy";
    QTest::newRow("Cyrillic") << "fail|80004005|0|Команда отклонена. \n"
                              << "Команда отклонена";
    // Control and direction characters written out, and a long text cut, as on every system.
    QTest::newRow("escape, tab and line feed inside") << "fail|80004005|0|a\x1b[2Jb\tc\nd."
                                                      << "a\\x1B[2Jb\\x09c\\x0Ad";
    QTest::newRow("right-to-left override")
        << QString::fromUtf8("fail|80004005|0|file \u202Etxt.exe") << "file \\u202Etxt.exe";
    QTest::newRow("5 MB") << u"fail|80004005|0|"_s + QString(5'000'000, u'x')
                          << QString(500, u'x') + QString::fromUtf8("\u2026");
    // The system's messages, in the user's language ("Call failed.\r\n", "Access denied.\r\n" in English), lose
    // their ".\r\n" too.
    QTest::newRow("nothing but blanks") << "fail|80004005|0| .\r\n" << systemMessage(E_FAIL);
    QTest::newRow("empty, code with a message") << "fail|80070005|0|" << systemMessage(E_ACCESSDENIED);
    QTest::newRow("empty, code without one") << "fail|800A01A8|0|"
                                             << "OLE error 800A01A8";
    QTest::newRow("empty, server's own code") << "fail|0|1001|"
                                              << "OLE error 800405E9";
    QTest::newRow("empty, no code") << "fail|0|0|"
                                    << "OLE error 80020009";
    // Windows's marshaller has the server fill the description in; Wine's hands the server's function over, which
    // only the server can call, and the description stays empty.
    QTest::newRow("filled in on request") << "deferred|Later." << systemMessage(E_FAIL);
}

void TestComAutomation::serverException() {
    QFETCH(QString, command);
    QFETCH(QString, error);
    QVERIFY(!error.isEmpty());
    ComAutomation automation;
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(errorOf([&] { document = automation.launch(kProgId)->getObject("ActiveDocument"); }), QString());
    QCOMPARE(errorOf([&] { document->callWithString("SendCommand", command.toStdString()); }), error);
    QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "after"); }), QString());
}

// Objects, copies of them and failed calls leave no reference behind: the server sees its last client go and ends.
void TestComAutomation::everyReferenceGoesBack() {
    {
        ComAutomation automation;
        const auto launched = automation.launch(kProgId);
        const auto attached = automation.attach(kProgId);
        const auto first = launched->getObject("ActiveDocument");
        const auto second = attached->getObject("activedocument");
        QVERIFY(!errorOf([&] { first->getObject("Name"); }).isEmpty());
        QVERIFY(!errorOf([&] { second->callWithString("SendCommand", "fail|80004005|0|No."); }).isEmpty());
        QVERIFY(!errorOf([&] { attached->callWithString("Nothing", ""); }).isEmpty());
        QCOMPARE(errorOf([&] { second->callWithString("SendCommand", "_regenall\r"); }), QString());
    }
    QTRY_VERIFY_WITH_TIMEOUT(log_.events().contains(u"exit"), 10000);
    QCOMPARE(log_.events().mid(log_.events().size() - 2), (QStringList{u"connections 0"_s, u"exit"_s}));
}

void TestComAutomation::timeout_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("error");
    QTest::newRow("call, part of a second") << QByteArray() << "call" << 300 << "Автокад не ответил за 0,3 с";
    QTest::newRow("call, one second") << QByteArray() << "call" << 1000 << "Автокад не ответил за 1 с";
    QTest::newRow("read of an object") << QByteArray("hangdocument") << "get" << 2000 << "Автокад не ответил за 2 с";
    // A deadline shorter than the call's own limit (0 here: the default) cuts the wait and names the deadline's budget.
    QTest::newRow("call cut to the deadline") << QByteArray() << "call" << -500 << "Автокад не ответил за 0,5 с";
}

// A call that the server never answers fails once its time is up. When the server answers after all, the thread that
// was left with the call gives back what it got, and the server goes on answering.
void TestComAutomation::timeout() {
    QFETCH(QByteArray, mode);
    QFETCH(QString, operation);
    QFETCH(int, timeoutMs);
    QFETCH(QString, error);
    setMode(mode);
    // A negative limit stands for a deadline of that length over the default limit of a call.
    ComAutomation automation(timeoutMs < 0 ? ComAutomation::kCallTimeoutMs : timeoutMs);
    std::unique_ptr<AutomationObject> application;
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(errorOf([&] { application = automation.launch(kProgId); }), QString());
    if (operation == u"call")
        QCOMPARE(errorOf([&] { document = application->getObject("ActiveDocument"); }), QString());
    if (timeoutMs < 0) {
        timeoutMs = -timeoutMs;
        automation.setDeadline(CallDeadline(timeoutMs));
    }
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] {
                 if (operation == u"call")
                     document->callWithString("SendCommand", "hang");
                 else
                     application->getObject("ActiveDocument");
             }),
             error);
    const qint64 waitedMs = clock.elapsed();
    automation.setDeadline(CallDeadline());
    QVERIFY2(waitedMs >= timeoutMs - 20 && waitedMs < timeoutMs + 2000, qPrintable(QString::number(waitedMs)));
    const QStringList connections = log_.events(QStringLiteral("connections"));
    QVERIFY(releaseHang(log_.servers().constFirst()));
    if (operation == u"get") {
        // The late document's reference comes and goes again with the thread that was left with the read.
        QTRY_COMPARE_WITH_TIMEOUT(log_.events(QStringLiteral("connections")).mid(connections.size()),
                                  (QStringList{u"connections 2"_s, u"connections 1"_s}), 10000);
    } else {
        QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "after"); }), QString());
        QCOMPARE(log_.events(QStringLiteral("call")),
                 (QStringList{u"call SendCommand hang"_s, u"call SendCommand after"_s}));
    }
}

void TestComAutomation::slowServerWithinTheStepsBudget_data() {
    addSlowServerRows();
}

// The sketch steps against a server that answers every call late: each step ends by its deadline with the timeout's
// message naming its budget, although every single call is answered within its own limit; given enough time, the
// step is done.
void TestComAutomation::slowServerWithinTheStepsBudget() {
    QFETCH(bool, drawing);
    QFETCH(int, budgetMs);
    QFETCH(QString, error);
    setMode("late 150");
    ComAutomation automation;
    std::unique_ptr<AutomationObject> launched;
    QCOMPARE(errorOf([&] { launched = automation.launch(kProgId); }), QString());
    checkStepEndsInTime(automation, drawing, budgetMs, error);
    if (QTest::currentTestFailed())
        return;
    if (error.isEmpty())
        QCOMPARE(log_.events(QStringLiteral("call")).size(), 3);
}

// A server that takes longer to start than the launch may: the launch fails in time; the application object that
// comes later is given back, and the server, having no client, ends.
void TestComAutomation::launchTimeout() {
    setMode("slow 2500");
    ComAutomation automation(ComAutomation::kCallTimeoutMs, 1000);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] { automation.launch(kProgId); }), u"Автокад не ответил за 1 с");
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(log_.events().contains(u"exit"), 15000);
    QCOMPARE(log_.events(QStringLiteral("connections")), (QStringList{u"connections 1"_s, u"connections 0"_s}));
}

// A server that cannot start: under Wine COM gives up at once with E_NOINTERFACE.
void TestComAutomation::launchFailure() {
    setMode("exit");
    ComAutomation automation;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] { automation.launch(kProgId); }), u"Не удалось запустить Автокад: OLE error 80004002");
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void TestComAutomation::launchBesideAHungServer_data() {
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<bool>("suspended"); // every thread of the server stands still, not only the one in the call
    QTest::newRow("started by hand") << true << false;
    QTest::newRow("launched") << false << false;
    QTest::newRow("started by hand, suspended") << true << true;
    QTest::newRow("launched, suspended") << false << true;
}

// A launch while an instance runs whose thread hangs in a call: the launch gives a new instance, or fails as a launch
// (by its limit, or with the system's reason), and never says that the program is no longer running.
void TestComAutomation::launchBesideAHungServer() {
    QFETCH(bool, byHand);
    QFETCH(bool, suspended);
    setMode("hangdocument");
    ComAutomation automation(500, 5000);
    QProcess process;
    std::unique_ptr<AutomationObject> first;
    if (byHand)
        QVERIFY(startByHand(process));
    else
        QCOMPARE(errorOf([&] { first = automation.launch(kProgId); }), QString());
    const DWORD hung = log_.servers().constFirst();
    QCOMPARE(errorOf([&] { automation.attach(kProgId)->getObject("ActiveDocument"); }), u"Автокад не ответил за 0,5 с");
    if (suspended)
        QVERIFY(suspendThreads(hung, true));
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<AutomationObject> second;
    const QString launched = errorOf([&] { second = automation.launch(kProgId); });
    qInfo("the launch took %lld ms: %s", clock.elapsed(), qPrintable(launched.isEmpty() ? u"done"_s : launched));
    if (suspended)
        QVERIFY(suspendThreads(hung, false));
    QVERIFY2(!launched.contains(kGone), qPrintable(launched));
    QVERIFY(releaseHang(hung));
    second.reset();
    first.reset();
    if (byHand) {
        QVERIFY(PostThreadMessageW(log_.threadOf(hung), WM_QUIT, 0, 0));
        QVERIFY(process.waitForFinished(10000));
    }
}

// A server that ends while it carries out a call: that call and every later one on its objects say so at once; the
// instance is no longer running, and a new one can be launched.
void TestComAutomation::serverEndsMidCall() {
    ComAutomation automation;
    std::unique_ptr<AutomationObject> application;
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(errorOf([&] {
                 application = automation.launch(kProgId);
                 document = application->getObject("ActiveDocument");
             }),
             QString());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "quit"); }), kGone);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "lost"); }), kGone);
    QCOMPARE(errorOf([&] { application->setBool("Visible", true); }), kGone);
    QCOMPARE(errorOf([&] { application->getObject("ActiveDocument"); }), kGone);
    QCOMPARE(errorOf([&] { automation.attach(kProgId); }), kNotRunning);
    QCOMPARE(errorOf([&] {
                 automation.launch(kProgId)->getObject("ActiveDocument")->callWithString("SendCommand", "again");
             }),
             QString());
    QCOMPARE(log_.servers().size(), 2);
    QCOMPARE(log_.events(QStringLiteral("call")),
             (QStringList{u"call SendCommand quit"_s, u"call SendCommand again"_s}));
}

void TestComAutomation::callingThreads_data() {
    QTest::addColumn<int>("apartment"); // -1: COM not initialised; else the COINIT value
    QTest::addColumn<bool>("otherThread");
    QTest::newRow("COM not initialised") << -1 << false;
    QTest::newRow("single-threaded apartment") << int(COINIT_APARTMENTTHREADED) << false;
    QTest::newRow("multithreaded apartment") << int(COINIT_MULTITHREADED) << false;
    QTest::newRow("objects used on another thread") << int(COINIT_APARTMENTTHREADED) << true;
}

// Whatever the calling thread has made of COM, the calls work, and the objects serve every thread.
void TestComAutomation::callingThreads() {
    QFETCH(int, apartment);
    QFETCH(bool, otherThread);
    const auto inApartment = [apartment](const std::function<void()>& action) {
        QString error;
        std::thread([&] {
            const bool initialised = apartment >= 0 && SUCCEEDED(CoInitializeEx(nullptr, DWORD(apartment)));
            error = errorOf(action);
            if (initialised)
                CoUninitialize();
        }).join();
        return error;
    };
    ComAutomation automation;
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(inApartment([&] { document = automation.launch(kProgId)->getObject("ActiveDocument"); }), QString());
    const auto send = [&] { document->callWithString("SendCommand", "_line\r"); };
    QCOMPARE(otherThread ? inApartment(send) : errorOf(send), QString());
    QCOMPARE(inApartment([&] { document.reset(); }), QString());
    QCOMPARE(log_.events(QStringLiteral("call")), QStringList{u"call SendCommand _line\\r"_s});
}

// While it waits for a call, the calling thread answers what other threads send to its windows (a program that
// sends to every window would wait otherwise); it leaves what is posted to it alone.
void TestComAutomation::sentMessagesAnsweredWhileWaiting() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
        return message == WM_APP ? 42 : DefWindowProcW(window, message, w, l);
    };
    windowClass.lpszClassName = L"SegmentorComAutomationTest";
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    QVERIFY(window != nullptr);
    PostMessageW(window, WM_APP + 1, 0, 0);

    ComAutomation automation(1500);
    std::unique_ptr<AutomationObject> document;
    QCOMPARE(errorOf([&] { document = automation.launch(kProgId)->getObject("ActiveDocument"); }), QString());
    std::atomic<LRESULT> answer = 0;
    std::atomic<qint64> answeredAtMs = -1;
    QElapsedTimer clock;
    clock.start();
    std::thread sender([&] {
        Sleep(200);
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, WM_APP, 0, 0, SMTO_NORMAL, 5000, &result) != 0) {
            answer = LRESULT(result);
            answeredAtMs = clock.elapsed();
        }
    });
    QCOMPARE(errorOf([&] { document->callWithString("SendCommand", "hang"); }), u"Автокад не ответил за 1,5 с");
    sender.join();
    QCOMPARE(LRESULT(answer), LRESULT(42));
    QVERIFY2(answeredAtMs < 1500, qPrintable(QString::number(answeredAtMs)));
    MSG posted;
    QVERIFY(PeekMessageW(&posted, window, WM_APP + 1, WM_APP + 1, PM_REMOVE));
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, nullptr);
    QVERIFY(releaseHang(log_.servers().constFirst()));
}

// A program that ends while one of its calls hangs ends all the same: the thread left with the call does not hold it.
void TestComAutomation::exitWithAHungCall() {
    setMode("hangdocument");
    QProcess server;
    QVERIFY(startByHand(server));
    QProcess probe;
    probe.start(kExitProbe, {QStringLiteral("300")});
    QVERIFY(probe.waitForFinished(15000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), u"Автокад не ответил за 0,3 с");
    const DWORD serverProcess = log_.servers().constFirst();
    QVERIFY(releaseHang(serverProcess));
    QVERIFY(PostThreadMessageW(log_.threadOf(serverProcess), WM_QUIT, 0, 0));
    QVERIFY(server.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestComAutomation)
#include "tst_comautomation.moc"
