// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include "cad/automation.h"
#include "cad/cadbus_qt.h"
#include "cad/commands.h"
#include "ui/records.h"
#include "ui/services.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "x11_probe.h"

#include <QGuiApplication>
#include <QThread>
#endif

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::ui;
using namespace segmentor::ui::test;

namespace {

// Stands in for the CAD program's automation server: writes down every call made to it, in order, each object by the
// number it was given when it was made ("#1"), and fails where it is told to.
class FakeAutomation final : public cad::Automation {
public:
    QStringList calls;
    bool running = true;   // attaching fails while no CAD program runs; a launch starts one
    qsizetype failAt = -1; // the index in `calls` of the call that fails with `failure`
    QString failure = QStringLiteral("Call rejected");
    bool timesOut = false;            // the failing call gets no answer in time instead
    std::function<void()> duringCall; // runs inside every call, while the window waits for it
    int nextId = 1;                   // the number the next object gets
    int liveObjects = 0;              // objects made and not yet released

    std::unique_ptr<cad::AutomationObject> attach(std::string_view progId) override {
        record(QStringLiteral("attach ") + cad::bus::toQString(progId));
        if (!running)
            throw cad::AutomationError("Operation unavailable");
        return makeObject();
    }

    std::unique_ptr<cad::AutomationObject> launch(std::string_view progId) override {
        record(QStringLiteral("launch ") + cad::bus::toQString(progId));
        running = true;
        return makeObject();
    }

    void record(const QString& call) {
        calls << call;
        if (duringCall)
            duringCall();
        if (calls.size() - 1 != failAt)
            return;
        if (timesOut)
            throw cad::AutomationTimeout(kTimeoutMs);
        throw cad::AutomationError(failure.toStdString());
    }

    static constexpr int kTimeoutMs = 10000;

    std::unique_ptr<cad::AutomationObject> makeObject();
};

class FakeObject final : public cad::AutomationObject {
public:
    FakeObject(FakeAutomation& server, int id) : server_(server), name_(QStringLiteral("#%1 ").arg(id)) {
        ++server_.liveObjects;
    }
    ~FakeObject() override { --server_.liveObjects; }

    std::unique_ptr<cad::AutomationObject> getObject(std::string_view member) override {
        server_.record(name_ + QStringLiteral("getObject ") + cad::bus::toQString(member));
        return server_.makeObject();
    }

    void setBool(std::string_view member, bool value) override {
        server_.record(name_ + QStringLiteral("setBool ") + cad::bus::toQString(member) +
                       (value ? QStringLiteral(" true") : QStringLiteral(" false")));
    }

    void callWithString(std::string_view member, std::string_view argument) override {
        server_.record(name_ + QStringLiteral("callWithString ") + cad::bus::toQString(member) + u' ' +
                       cad::bus::toQString(argument));
    }

private:
    FakeAutomation& server_;
    QString name_;
};

std::unique_ptr<cad::AutomationObject> FakeAutomation::makeObject() {
    return std::make_unique<FakeObject>(*this, nextId++);
}

const QString kAttach = QStringLiteral("attach AutoCAD.Application");
const QString kLaunch = QStringLiteral("launch AutoCAD.Application");

QString activeDocument(int application) {
    return QStringLiteral("#%1 getObject ActiveDocument").arg(application);
}

QString sendCommand(int document, const std::string& text) {
    return QStringLiteral("#%1 callWithString SendCommand ").arg(document) + QString::fromStdString(text);
}

// The calls of a request that finds the CAD program running; its application object gets the number `application`.
QStringList newDrawingCalls(int application) {
    return {kAttach, activeDocument(application), sendCommand(application + 1, cad::kNewDrawingCommand)};
}

// The calls of a drawing step of `result` whose application object gets the number `application`: each text goes to
// the document read just before it.
QStringList drawingCalls(int application, const ElbowResult& result) {
    QStringList calls{kAttach, QStringLiteral("#%1 setBool visible true").arg(application)};
    int document = application;
    for (const std::string& text : cad::BuildSketchCommands(result))
        calls << activeDocument(application) << sendCommand(++document, text);
    return calls;
}

constexpr int kDrawingCallCount = 8;
constexpr int kDelayMs = 50;

#ifdef Q_OS_WIN
// The text of a window of the system.
QString windowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, int(std::size(text)));
    return QString::fromWCharArray(text);
}

// Whether the system can make windows of its own here: Wine without an X display cannot, and its message box then
// returns at once.
bool systemShowsWindows() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe)
        return false;
    DestroyWindow(probe);
    return true;
}

// The system's message box that this thread shows now with the caption, or null.
HWND systemMessageBox(const QString& caption) {
    struct Search {
        QString caption;
        HWND found = nullptr;
    } search{caption};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            wchar_t kind[64] = {};
            GetClassNameW(window, kind, int(std::size(kind)));
            if (QString::fromWCharArray(kind) == QLatin1String("#32770") && windowText(window) == search->caption)
                search->found = window;
            return search->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
#endif

const QString kLaunchCaption = QStringLiteral("Загрузка Автокад");
const QString kLaunchQuestion = QStringLiteral("Автокад не загружен.\r\nЗапустить Автокад?\r\n");
const QString kLoading = QStringLiteral("Загрузка Автокад...");

// The result of the calculation that the last request made.
ElbowResult latestResult() {
    return records().result;
}

void press(TMDIChild* child) {
    QTest::mouseClick(child->Button2, Qt::LeftButton);
}

// The status line as it shows: its text when visible, with a note when its size does not fit its text.
QString statusLine(const TMDIChild* child) {
    const QLabel* label = child->Label46;
    if (label->size() != label->sizeHint())
        return QStringLiteral("<not fitted to %1>").arg(label->text());
    return label->isVisible() ? label->text() : QStringLiteral("<hidden %1>").arg(label->text());
}

const QString kIdleStatus = QStringLiteral("<hidden --->");
const QString kWaiting = QStringLiteral("Ожидание ответа Автокада...");

// Notes the text that a label last painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QLabel* label) : label_(label) { label_->installEventFilter(this); }
    QString painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint)
            painted = label_->text();
        return false;
    }

private:
    QLabel* label_;
};

// What a call sees of the window that waits for it: the status line, whether the line was painted with its text
// before the call, and whether the wait cursor shows.
QString waitState(const TMDIChild* child, const PaintWatch& watch) {
    const QCursor* cursor = QApplication::overrideCursor();
    return statusLine(child) + (watch.painted == child->Label46->text() ? u" painted"_s : u" not painted"_s) +
           (cursor && cursor->shape() == Qt::WaitCursor ? u" wait cursor"_s : u" no wait cursor"_s);
}

QString waitStateOf(const QString& status) {
    return status + QStringLiteral(" painted wait cursor");
}

} // namespace

class TstSketch : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeAutomation> fake;
    std::unique_ptr<ServicesOverride> services; // the fake automation and the short delay
    std::unique_ptr<ProgramWindows> program;

    TMainForm* main() const { return program->main(); }

    void waitForCalls(qsizetype count) { QTRY_COMPARE_WITH_TIMEOUT(fake->calls.size(), count, 5000); }

private slots:
    void init() {
        fake = std::make_unique<FakeAutomation>();
        services = std::make_unique<ServicesOverride>();
        (*services)->sketchDelayMs = kDelayMs;
        (*services)->automation = [this]() -> cad::Automation& { return *fake; };
        program = std::make_unique<ProgramWindows>();
    }

    void cleanup() {
        program.reset();
        services.reset();
        QCOMPARE(fake->liveObjects, 0);
        fake.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    void runningCadGetsNewDrawingAtOnceAndOutlineAfterTheDelay() {
        TMDIChild* child = program->newSection();
        QCOMPARE(child->Timer1->interval(), kDelayMs);
        press(child);
        const ElbowResult own = latestResult();
        QCOMPARE(reportLines(child).size(), 32);
        QCOMPARE(fake->calls, newDrawingCalls(1));
        QVERIFY(child->Timer1->isActive());
        QCOMPARE(statusLine(child), kIdleStatus);

        waitForCalls(3 + kDrawingCallCount);
        QCOMPARE(fake->calls, newDrawingCalls(1) + drawingCalls(3, own));
        QVERIFY(!child->Timer1->isActive());
        QVERIFY(program->questions.isEmpty());
        QVERIFY(program->errors.isEmpty());
    }

    void failedRequestAsksToLaunch_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("requestCalls");
        QTest::addColumn<int>("drawingApplication"); // 0: the drawing step finds no CAD program

        QTest::newRow("none running, OK") << false << -1 << true << QStringList{kAttach, kLaunch} << 2;
        QTest::newRow("none running, Cancel") << false << -1 << false << QStringList{kAttach} << 0;
        QTest::newRow("no active drawing, OK")
            << true << 1 << true << QStringList{kAttach, activeDocument(1), kLaunch} << 3;
        QTest::newRow("new drawing refused, Cancel") << true << 2 << false << newDrawingCalls(1) << 3;
    }

    void failedRequestAsksToLaunch() {
        QFETCH(bool, running);
        QFETCH(int, failAt);
        QFETCH(bool, ok);
        QFETCH(QStringList, requestCalls);
        QFETCH(int, drawingApplication);
        fake->running = running;
        fake->failAt = failAt;
        TMDIChild* child = program->newSection();
        QString statusWhileAsked;
        QStringList callsBeforeAnswer;
        program->answer = [&](const Question&) {
            statusWhileAsked = statusLine(child);
            callsBeforeAnswer = fake->calls;
            return ok;
        };
        press(child);
        const ElbowResult own = latestResult();

        QCOMPARE(program->questions.size(), 1);
        QCOMPARE(program->questions[0].owner, child);
        QCOMPARE(program->questions[0].caption, kLaunchCaption);
        QCOMPARE(program->questions[0].text, kLaunchQuestion);
        QCOMPARE(statusWhileAsked, kLoading);
        QCOMPARE(callsBeforeAnswer, requestCalls.mid(0, failAt < 0 ? 1 : failAt + 1));
        QCOMPARE(fake->calls, requestCalls);
        QCOMPARE(statusLine(child), kIdleStatus);
        QVERIFY(child->Timer1->isActive());
        QVERIFY(program->errors.isEmpty());

        if (drawingApplication == 0) {
            QTRY_COMPARE(program->errors, QStringList{u"Operation unavailable."_s});
            QCOMPARE(fake->calls, requestCalls + QStringList{kAttach});
        } else {
            waitForCalls(requestCalls.size() + kDrawingCallCount);
            QCOMPARE(fake->calls, requestCalls + drawingCalls(drawingApplication, own));
            QVERIFY(program->errors.isEmpty());
        }
        QVERIFY(!child->Timer1->isActive());
    }

    void failedLaunchIsShownAndArmsNothing() {
        fake->running = false;
        fake->failAt = 1;
        fake->failure = QStringLiteral("The name org.segmentor.CadHost was not provided by any .service files");
        program->answer = [](const Question&) { return true; };
        TMDIChild* child = program->newSection();
        press(child);
        QCOMPARE(program->errors, QStringList{fake->failure + u'.'});
        QCOMPARE(fake->calls, (QStringList{kAttach, kLaunch}));
        QCOMPARE(statusLine(child), kIdleStatus);
        QVERIFY(!child->Timer1->isActive());
        QTest::qWait(4 * kDelayMs);
        QCOMPARE(fake->calls.size(), 2);
    }

    // A request whose call gets no answer in time: the CAD program runs, so no launch is offered. The timeout goes to
    // the error box, and nothing is armed.
    void timeoutSkipsTheQuestion_data() {
        QTest::addColumn<int>("failAt");
        QTest::newRow("attach") << 0;
        QTest::newRow("active drawing") << 1;
        QTest::newRow("new drawing") << 2;
    }

    void timeoutSkipsTheQuestion() {
        QFETCH(int, failAt);
        fake->failAt = failAt;
        fake->timesOut = true;
        TMDIChild* child = program->newSection();
        press(child);
        QCOMPARE(program->errors, QStringList{u"Автокад не ответил за 10 с."_s});
        QVERIFY(program->questions.isEmpty());
        QCOMPARE(fake->calls, newDrawingCalls(1).mid(0, failAt + 1));
        QCOMPARE(statusLine(child), kIdleStatus);
        QVERIFY(!child->Timer1->isActive());
        QVERIFY(!QApplication::overrideCursor());
        QTest::qWait(4 * kDelayMs);
        QCOMPARE(fake->calls.size(), failAt + 1);
    }

    // Every call, in the request, the launch and the drawing step, finds the status line painted with what the
    // window waits for and the wait cursor shown; once the step is over, on every path, both are gone.
    void everyWaitShowsItself_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("timesOut");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("requestStates");
        QTest::addColumn<QStringList>("drawingStates");
        QTest::addColumn<QStringList>("errors");
        const QString waiting = waitStateOf(kWaiting);
        const QString loading = waitStateOf(kLoading);
        const QStringList drawing(kDrawingCallCount, waiting);
        QTest::newRow("new drawing") << true << -1 << false << false << QStringList(3, waiting) << drawing
                                     << QStringList();
        QTest::newRow("not running, Cancel") << false << -1 << false << false << QStringList{waiting}
                                             << QStringList{waiting} << QStringList{u"Operation unavailable."_s};
        QTest::newRow("not running, launched")
            << false << -1 << false << true << QStringList{waiting, loading} << drawing << QStringList();
        QTest::newRow("timeout") << true << 1 << true << false << QStringList(2, waiting) << QStringList()
                                 << QStringList{u"Автокад не ответил за 10 с."_s};
        QTest::newRow("launch fails") << false << 1 << false << true << QStringList{waiting, loading} << QStringList()
                                      << QStringList{u"Call rejected."_s};
    }

    void everyWaitShowsItself() {
        QFETCH(bool, running);
        QFETCH(int, failAt);
        QFETCH(bool, timesOut);
        QFETCH(bool, ok);
        QFETCH(QStringList, requestStates);
        QFETCH(QStringList, drawingStates);
        QFETCH(QStringList, errors);
        fake->running = running;
        fake->failAt = failAt;
        fake->timesOut = timesOut;
        program->answer = [ok](const Question&) { return ok; };
        TMDIChild* child = program->newSection();
        ProgramWindows::fallIdle(); // shown on the screen, as a window is by the time the user clicks in it
        const PaintWatch watch(child->Label46);
        QStringList states;
        fake->duringCall = [&] { states << waitState(child, watch); };
        press(child);
        QCOMPARE(states, requestStates);
        QCOMPARE(statusLine(child), kIdleStatus);
        QVERIFY(!QApplication::overrideCursor());
        states.clear();
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), drawingStates.size(), 5000);
        QTRY_COMPARE(program->errors, errors);
        QCOMPARE(states, drawingStates);
        QCOMPARE(statusLine(child), kIdleStatus);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!child->Timer1->isActive());
    }

    // Keys and clicks that reach the window while it waits are dropped when the wait ends: they do not go to the
    // boxes and buttons afterwards, nor to a question asked then. Input after the wait goes through.
    void inputDuringTheWaitIsDropped_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("new drawing") << true;
        QTest::newRow("question asked") << false;
    }

    void inputDuringTheWaitIsDropped() {
        QFETCH(bool, running);
        fake->running = running;
        TMDIChild* child = program->newSection();
        const QString diameter = child->ComboBox1->currentText();
        int calculations = 0;
        connect(child->Button1, &QPushButton::clicked, this, [&calculations] { ++calculations; });
        const QPoint middle = child->Button1->rect().center();
        fake->duringCall = [&] {
            if (fake->calls.size() != 1)
                return;
            QCoreApplication::postEvent(
                child->ComboBox1, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
            QCoreApplication::postEvent(
                child->ComboBox1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(child->Button1,
                                            new QMouseEvent(type, middle, child->Button1->mapToGlobal(middle),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        };
        press(child);
        QCOMPARE(program->questions.size(), running ? 0 : 1);
        ProgramWindows::fallIdle();
        QCOMPARE(child->ComboBox1->currentText(), diameter);
        QCOMPARE(calculations, 0);

        QTest::keyClick(child->ComboBox1, Qt::Key_7);
        QCOMPARE(child->ComboBox1->currentText(), diameter + u'7');
        QTest::mouseClick(child->Button1, Qt::LeftButton);
        QCOMPARE(calculations, 1);
    }

#ifndef Q_OS_WIN
    // On an X display (tst_sketch_x11 runs this on a virtual one): while the window waits, the X server shows the
    // wait cursor, and a key that it sends meanwhile is dropped; once the wait is over the cursor is back and keys go
    // through.
    void theWaitOnAnX11Display() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display (tst_sketch_x11 gives one)");
        const segmentor::test::X11Probe probe;
        QVERIFY(probe.started());
        TMDIChild* child = program->newSection();
        main()->activateWindow();
        child->ComboBox1->setFocus();
        QTRY_VERIFY(child->ComboBox1->hasFocus());
        QCursor::setPos(child->mapToGlobal(child->rect().center()));
        const auto shapes = probe.cursorShapes();
        QVERIFY(shapes.wait != shapes.arrow);

        const QString diameter = child->ComboBox1->currentText();
        QString during;
        bool pressed = false;
        fake->duringCall = [&] {
            if (fake->calls.size() != 1)
                return;
            QThread::msleep(500); // as long as the shape takes to settle
            during = probe.shape();
            pressed = probe.pressKey(QStringLiteral("7"));
            QThread::msleep(200); // the server sends the key on meanwhile
        };
        child->Button2->click(); // the diameter box keeps the keyboard
        QVERIFY(child->ComboBox1->hasFocus());
        ProgramWindows::fallIdle();
        qInfo("the arrow: %s; the wait cursor: %s; while the window waited: %s", qPrintable(shapes.arrow),
              qPrintable(shapes.wait), qPrintable(during));
        QCOMPARE(during, shapes.wait);
        QVERIFY(pressed);
        QCOMPARE(child->ComboBox1->currentText(), diameter);
        QTRY_COMPARE(probe.shape(), shapes.arrow);

        QVERIFY(probe.pressKey(QStringLiteral("7")));
        QTRY_COMPARE(child->ComboBox1->currentText(), diameter + u'7');
    }
#endif

    void recalculationErrorContactsNothing_data() {
        QTest::addColumn<bool>("pending");
        QTest::newRow("idle") << false;
        QTest::newRow("while a sketch is pending") << true;
    }

    void recalculationErrorContactsNothing() {
        QFETCH(bool, pending);
        TMDIChild* child = program->newSection();
        if (pending)
            press(child);
        const ElbowResult own = latestResult();
        const QStringList before = fake->calls;
        child->ComboBox1->setEditText(QStringLiteral("abc"));
        press(child);
        QCOMPARE(program->errors, QStringList{u"'abc' is not a valid integer value."_s});
        QCOMPARE(fake->calls, before);
        QVERIFY(program->questions.isEmpty());
        QCOMPARE(statusLine(child), kIdleStatus);
        QCOMPARE(child->Timer1->isActive(), pending);
        if (pending) {
            waitForCalls(3 + kDrawingCallCount);
            QCOMPARE(fake->calls, newDrawingCalls(1) + drawingCalls(3, own));
        } else {
            QTest::qWait(4 * kDelayMs);
            QVERIFY(fake->calls.isEmpty());
        }
    }

    void laterRequestReplacesThePendingOutlineOnTheFirstSchedule() {
        constexpr int delay = 600;
        ServicesOverride slower;
        slower->sketchDelayMs = delay;
        TMDIChild* child = program->newSection();
        press(child);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        const auto first = cad::BuildSketchCommands(latestResult());
        child->ComboBox1->setEditText(QStringLiteral("200"));
        QTest::qWait(200);
        press(child);
        const qint64 waited = sinceFirst.elapsed();
        const int remaining = child->Timer1->remainingTime();
        const ElbowResult second = latestResult();
        QVERIFY(cad::BuildSketchCommands(second) != first);
        QCOMPARE(fake->calls, newDrawingCalls(1) + newDrawingCalls(3));
        // Restarted, it would have about the whole delay left; on the first schedule at most what the first left.
        QVERIFY2(remaining < delay - waited / 2, qPrintable(QStringLiteral("%1 ms left").arg(remaining)));

        waitForCalls(6 + kDrawingCallCount);
        QCOMPARE(fake->calls, newDrawingCalls(1) + newDrawingCalls(3) + drawingCalls(5, second));
        QTest::qWait(delay + 200);
        QCOMPARE(fake->calls.size(), 6 + kDrawingCallCount);
    }

    void twoWindowsEachDrawTheirOwnOutline() {
        TMDIChild* first = program->newSection();
        ServicesOverride slower;
        slower->sketchDelayMs = 4 * kDelayMs; // the second fires after the first
        TMDIChild* second = program->newSection();
        second->ComboBox1->setEditText(QStringLiteral("200"));
        press(first);
        const ElbowResult firstResult = latestResult();
        press(second);
        const ElbowResult secondResult = latestResult();
        QVERIFY(cad::BuildSketchCommands(firstResult) != cad::BuildSketchCommands(secondResult));
        QCOMPARE(fake->calls, newDrawingCalls(1) + newDrawingCalls(3));

        waitForCalls(6 + 2 * kDrawingCallCount);
        QCOMPARE(fake->calls, newDrawingCalls(1) + newDrawingCalls(3) + drawingCalls(5, firstResult) +
                                  drawingCalls(9, secondResult));
        QVERIFY(program->errors.isEmpty());
    }

    void closedWindowDrawsNothing() {
        QPointer<TMDIChild> child = program->newSection();
        ProgramWindows::fallIdle(); // the Close command is enabled then
        press(child);
        main()->FileClose1->trigger();
        QVERIFY(child); // its destruction is deferred; its timer must not fire meanwhile
        QVERIFY(!child->Timer1->isActive());
        QTest::qWait(4 * kDelayMs);
        QVERIFY(!child);
        QCOMPARE(fake->calls, newDrawingCalls(1));
        QVERIFY(program->errors.isEmpty());
    }

    void drawingStepFailureStopsThere_data() {
        QTest::addColumn<int>("failing"); // the index of the failing call within the drawing step
        const char* calls[] = {"attach",
                               "visible",
                               "document for the outline",
                               "outline",
                               "document for the zoom",
                               "zoom",
                               "document for the regeneration",
                               "regeneration"};
        for (int i = 0; i < kDrawingCallCount; ++i)
            QTest::newRow(calls[i]) << i;
    }

    void drawingStepFailureStopsThere() {
        QFETCH(int, failing);
        TMDIChild* child = program->newSection();
        press(child);
        const ElbowResult own = latestResult();
        fake->failAt = 3 + failing;
        QTRY_COMPARE(program->errors, QStringList{fake->failure + u'.'});
        QCOMPARE(fake->calls, newDrawingCalls(1) + drawingCalls(3, own).mid(0, failing + 1));
        QVERIFY(!child->Timer1->isActive());
        QCOMPARE(fake->liveObjects, 0);

        // The window goes on: a later request draws in full.
        fake->failAt = -1;
        const QStringList before = fake->calls;
        const int next = fake->nextId;
        press(child);
        waitForCalls(before.size() + 3 + kDrawingCallCount);
        QCOMPARE(fake->calls, before + newDrawingCalls(next) + drawingCalls(next + 2, own));
        QCOMPARE(program->errors.size(), 1);
    }

#ifdef Q_OS_WIN
    // The system's message box, found among the thread's windows while it waits for the answer.
    void theQuestionAsTheUserSeesIt_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("OK") << IDOK << QStringList{kAttach, kLaunch};
        QTest::newRow("Cancel") << IDCANCEL << QStringList{kAttach};
    }

    void theQuestionAsTheUserSeesIt() {
        QFETCH(int, button);
        QFETCH(QStringList, calls);
        if (!systemShowsWindows())
            QSKIP(
                "the system cannot show windows here (under Wine: no X display; scripts/wine-run --display gives one)");
        ServicesOverride asked;
        asked->askOkCancel = systemServices().askOkCancel;
        fake->running = false;
        TMDIChild* child = program->newSection();
        // A section window has no window of the system's own: the box belongs to the main window, when that is one.
        HWND mainWindow = HWND(main()->winId());
        QVERIFY(!child->internalWinId());
        QStringList seen;
        QTimer::singleShot(0, this, [&] {
            HWND box = systemMessageBox(kLaunchCaption);
            QVERIFY(box);
            const auto closeIfLeftOpen = qScopeGuard([box] { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); });
            const LRESULT defaultButton = SendMessageW(box, DM_GETDEFID, 0, 0);
            seen << windowText(GetDlgItem(box, 0xFFFF)) // the text of a message box
                 << QString::number(GetDlgItem(box, IDOK) != nullptr)
                 << QString::number(GetDlgItem(box, IDCANCEL) != nullptr)
                 << QString::number(GetDlgItem(box, IDYES) != nullptr)
                 << QString::number(HIWORD(defaultButton) == DC_HASDEFID ? LOWORD(defaultButton) : 0)
                 << QString::number(GetWindow(box, GW_OWNER) == (IsWindow(mainWindow) ? mainWindow : nullptr));
            PostMessageW(box, WM_COMMAND, WPARAM(button), 0);
        });
        press(child);
        QCOMPARE(seen, (QStringList{kLaunchQuestion, u"1"_s, u"1"_s, u"0"_s, QString::number(IDOK), u"1"_s}));
        QCOMPARE(fake->calls, calls);
        QVERIFY(child->Timer1->isActive());
        QVERIFY(!child->internalWinId());
    }
#else
    void theQuestionAsTheUserSeesIt_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringList{kAttach, kLaunch};
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringList{kAttach};
    }

    void theQuestionAsTheUserSeesIt() {
        QFETCH(int, button);
        QFETCH(QStringList, calls);
        ServicesOverride asked;
        asked->askOkCancel = systemServices().askOkCancel;
        fake->running = false;
        TMDIChild* child = program->newSection();
        QStringList seen;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QStringList buttons;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            buttons.sort();
            seen << box->windowTitle() << QString::number(box->icon()) << box->text() << buttons.join(u' ')
                 << box->defaultButton()->text() << QString::number(box->parentWidget() == child);
            // Wide enough for its caption in a bold title bar, so that the window manager need not cut it short.
            QFont bold = box->font();
            bold.setBold(true);
            // The title bar also holds the window's icon and three buttons, some 100 pixels together.
            QVERIFY(box->width() > QFontMetrics(bold).horizontalAdvance(kLaunchCaption) + 100);
            box->button(QMessageBox::StandardButton(button))->click();
        });
        press(child);
        QCOMPARE(seen, (QStringList{kLaunchCaption, QString::number(QMessageBox::Warning),
                                    QStringLiteral("Автокад не загружен.\nЗапустить Автокад?\n"), u"Cancel OK"_s,
                                    u"OK"_s, u"1"_s}));
        QCOMPARE(fake->calls, calls);
        QVERIFY(child->Timer1->isActive());
    }
#endif
};

SEGMENTOR_UI_TEST_MAIN(TstSketch)
#include "tst_sketch.moc"
