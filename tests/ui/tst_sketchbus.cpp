// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch button end to end: the section windows of the program, the system's automation over a private session
// bus and the real CAD host, which the bus starts from this build. The host is asked what it holds over the bus.
#include "expected_outline.h"
#include "fixture.h"

#include "cad/cadbus.h"
#include "cad/cadbus_qt.h"
#include "cad/commands.h"
#include "cad/sketch.h"
#include "ui/records.h"
#include "ui/services.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::ui;
using namespace segmentor::ui::test;
using segmentor::cad::bus::toQString;

namespace {

const QString kService = toQString(cad::bus::kServiceName);
constexpr int kDelayMs = 400;

using Vertices = QList<QPoint>;

QDBusConnectionInterface& bus() {
    return *QDBusConnection::sessionBus().interface();
}

QDBusMessage hostCall(const QString& path, std::string_view interface, const QString& member,
                      const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, toQString(interface), member);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, cad::bus::kCallTimeoutMs);
}

QVariant hostProperty(const QString& path, std::string_view interface, const QString& name) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"))
            << toQString(interface) << name,
        QDBus::Block, cad::bus::kCallTimeoutMs);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QString activeDocument() {
    return hostProperty(toQString(cad::bus::kApplicationPath), cad::bus::kApplicationInterface,
                        toQString(cad::member::kActiveDocument))
        .value<QDBusObjectPath>()
        .path();
}

// The number that ends the active drawing's name (its words are the host's, in the host's language).
int activeDrawingNumber() {
    const QString name =
        hostProperty(activeDocument(), cad::bus::kDocumentInterface, toQString(cad::member::kName)).toString();
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    return name.mid(digits).toInt();
}

// The polylines of the active drawing as the host holds them, each as its vertices.
QList<Vertices> activePolylines() {
    const QDBusMessage reply =
        hostCall(activeDocument(), cad::bus::kDocumentInterface, toQString(cad::bus::kPolylines));
    QList<Vertices> polylines;
    for (const QList<double>& flat : qdbus_cast<QList<QList<double>>>(reply.arguments().value(0))) {
        Vertices& vertices = polylines.emplace_back();
        for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
            vertices << QPoint(qRound(flat[i]), qRound(flat[i + 1]));
        // Only whole millimetres are sent.
        for (const double value : flat)
            if (value != double(qRound(value)))
                return {};
    }
    return polylines;
}

// The vertices that the outline text of `result` names, read from the text as the CAD command line reads it.
Vertices sentVertices(const ElbowResult& result) {
    Vertices vertices;
    const QStringList inputs = QString::fromStdString(cad::BuildSketchCommands(result)[0]).split(u'\r');
    for (const QString& input : inputs.mid(1, 28)) {
        const QStringList xy = input.split(u',');
        vertices << QPoint(xy[0].toInt(), xy[1].toInt());
    }
    return vertices;
}

// The 28 points of the default elbow's development, in drawing order.
const Vertices kDefaultOutline = [] {
    Vertices vertices;
    for (const auto& [x, y] : segmentor::test::kDefaultOutlineVertices)
        vertices << QPoint(x, y);
    return vertices;
}();

bool hostRunning() {
    return bus().isServiceRegistered(kService).value();
}

uint hostPid() {
    return bus().servicePid(kService).value();
}

void startHost() {
    QVERIFY(bus().startService(kService).isValid());
    QTRY_VERIFY(hostRunning());
}

void signalHost(int signal) {
    QVERIFY(hostRunning());
    QCOMPARE(::kill(pid_t(hostPid()), signal), 0);
}

void stopHost() {
    if (!hostRunning())
        return;
    const pid_t pid = pid_t(hostPid());
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGTERM);
    QTRY_VERIFY(!hostRunning());
}

void clickSketch(TMDIChild* child) {
    QTest::mouseClick(child->Button2, Qt::LeftButton);
}

} // namespace

class TestSketchBus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runningHostDrawsOutline();
    void launchAfterOk();
    void hostStartedAfterCancel();
    void noServiceToStart();
    void hungHostAtTheRequest();
    void hostFailsMidSketch_data();
    void hostFailsMidSketch();
    void twoWindowsOwnOutlines();

private:
    ServicesOverride services_; // the short delay
    std::unique_ptr<ProgramWindows> windows_;
};

void TestSketchBus::initTestCase() {
    services_->sketchDelayMs = kDelayMs;
}

void TestSketchBus::init() {
    windows_ = std::make_unique<ProgramWindows>();
}

void TestSketchBus::cleanup() {
    windows_.reset();
    stopHost();
}

// A running host opens a new drawing at the click and holds the outline's 28 vertices after the delay, shown.
void TestSketchBus::runningHostDrawsOutline() {
    startHost();
    TMDIChild* child = windows_->newSection();
    clickSketch(child);
    QCOMPARE(activeDrawingNumber(), 2);
    QCOMPARE(activePolylines().size(), 0);
    QVERIFY(child->Timer1->isActive());

    QTRY_COMPARE(activePolylines().size(), 1);
    QCOMPARE(activePolylines().first(), kDefaultOutline);
    QCOMPARE(hostProperty(toQString(cad::bus::kApplicationPath), cad::bus::kApplicationInterface,
                          toQString(cad::member::kVisible))
                 .toBool(),
             true);
    QVERIFY(windows_->questions.isEmpty());
    QCOMPARE(windows_->errors, QStringList());
}

// No host: the question, and OK starts the host through the bus; the outline goes into its first drawing.
void TestSketchBus::launchAfterOk() {
    TMDIChild* child = windows_->newSection();
    windows_->answer = [](const Question&) { return true; };
    clickSketch(child);
    QCOMPARE(windows_->questions.size(), 1);
    QVERIFY(hostRunning());
    QVERIFY(!child->Label46->isVisible());
    QCOMPARE(child->Label46->text(), QStringLiteral("---"));
    QVERIFY(child->Timer1->isActive());

    QTRY_COMPARE(activePolylines().size(), 1);
    QCOMPARE(activeDrawingNumber(), 1);
    QCOMPARE(activePolylines().first(), kDefaultOutline);
    QCOMPARE(windows_->errors, QStringList());
}

// Cancel starts nothing but arms the timer: a host that the user starts meanwhile gets the outline.
void TestSketchBus::hostStartedAfterCancel() {
    TMDIChild* child = windows_->newSection();
    clickSketch(child);
    QCOMPARE(windows_->questions.size(), 1);
    QVERIFY(!hostRunning());
    QVERIFY(child->Timer1->isActive());
    startHost();
    QTRY_COMPARE(activePolylines().size(), 1);
    QCOMPARE(activePolylines().first(), kDefaultOutline);
    QCOMPARE(windows_->errors, QStringList());
}

// A bus that cannot start the host: OK gives the bus's message in the error box, and no timer is armed.
void TestSketchBus::noServiceToStart() {
    if (bus().activatableServiceNames().value().contains(kService))
        QSKIP("this bus can start the host; tst_sketchbus_noservice runs this case on one that cannot");
    TMDIChild* child = windows_->newSection();
    windows_->answer = [](const Question&) { return true; };
    clickSketch(child);
    QCOMPARE(windows_->errors, QStringList(u"Не удалось запустить Автокад: The name "_s + kService +
                                           u" was not provided by any .service files."_s));
    QVERIFY(!child->Timer1->isActive());
    QVERIFY(!child->Label46->isVisible());
    QCOMPARE(child->Label46->text(), QStringLiteral("---"));
}

// A host that runs but does not answer when the request comes: the timeout goes to the error box; no launch is offered
// (the host runs), and nothing is armed.
void TestSketchBus::hungHostAtTheRequest() {
    startHost();
    signalHost(SIGSTOP);
    TMDIChild* child = windows_->newSection();
    windows_->answer = [](const Question&) { return true; };
    clickSketch(child);
    QCOMPARE(windows_->errors, QStringList(u"Автокад не ответил за 3 с."_s));
    QVERIFY(windows_->questions.isEmpty());
    QVERIFY(!child->Timer1->isActive());
    QVERIFY(!child->Label46->isVisible());
    QVERIFY(hostRunning());
}

void TestSketchBus::hostFailsMidSketch_data() {
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("budgetMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("atMostMs");
    QTest::newRow("hangs") << false << cad::kDrawingBudgetMs << "Автокад не ответил за 3 с." << 6000;
    QTest::newRow("hangs beyond the drawing step's budget") << false << 1000 << "Автокад не ответил за 1 с." << 2000;
    QTest::newRow("quits") << true << cad::kDrawingBudgetMs << "Автокад больше не запущен." << 2500;
}

// The host stops answering after the new drawing, or ends while the drawing step waits for it: the step gives a
// clear error within a bounded time (a call's limit, or the step's budget when that is shorter), and the window goes
// on working.
void TestSketchBus::hostFailsMidSketch() {
    QFETCH(bool, quits);
    QFETCH(int, budgetMs);
    QFETCH(QString, error);
    QFETCH(int, atMostMs);
    ServicesOverride budget;
    budget->sketchDrawingBudgetMs = budgetMs;
    startHost();
    TMDIChild* child = windows_->newSection();
    clickSketch(child);
    QCOMPARE(activeDrawingNumber(), 2);
    signalHost(SIGSTOP);
    if (quits)
        QVERIFY(QProcess::startDetached(
            u"sh"_s, {u"-c"_s, u"sleep %1; kill -KILL %2"_s.arg(kDelayMs * 2 / 1000.0).arg(hostPid())}));

    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(windows_->errors, QStringList(error), kDelayMs + atMostMs);
    QVERIFY2(clock.elapsed() < kDelayMs + atMostMs, qPrintable(QString::number(clock.elapsed())));

    // The window is usable again: a calculation with other inputs.
    child->ComboBox1->setEditText(u"200"_s);
    QTest::mouseClick(child->Button1, Qt::LeftButton);
    QCOMPARE(child->Memo1->toPlainText().contains(u"Диаметр трубы, мм = 200"_s), true);
}

// Two windows that ask within the delay: both outlines go into the drawing active then, each its own window's.
void TestSketchBus::twoWindowsOwnOutlines() {
    startHost();
    TMDIChild* first = windows_->newSection();
    TMDIChild* second = windows_->newSection();
    second->ComboBox1->setEditText(u"200"_s);
    clickSketch(first);
    const ElbowResult firstResult = records().result;
    clickSketch(second);
    const ElbowResult secondResult = records().result;
    QCOMPARE(activeDrawingNumber(), 3);

    QTRY_COMPARE(activePolylines().size(), 2);
    QCOMPARE(activePolylines()[0], kDefaultOutline);
    QCOMPARE(activePolylines()[0], sentVertices(firstResult));
    QCOMPARE(activePolylines()[1], sentVertices(secondResult));
    QVERIFY(activePolylines()[1] != kDefaultOutline);
    QCOMPARE(windows_->errors, QStringList());
}

SEGMENTOR_UI_TEST_MAIN(TestSketchBus)
#include "tst_sketchbus.moc"
