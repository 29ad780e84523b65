// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch button of the Windows program as a user meets it, on a real display under Wine: the system's message
// box asks whether to start the CAD program, OK starts the test automation server (registered for
// "AutoCAD.Application") through COM, and 2.5 seconds later the server has received the outline. Nothing is replaced
// but the error box, whose texts are kept.
#include "cad/com_server_log.h"
#include "expected_outline.h"
#include "x11_probe.h"

#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/application.h"
#include "ui/program.h"
#include "ui/services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <thread>

namespace segmentor::ui::test {

namespace {

const QString kQuestionCaption = QStringLiteral("Загрузка Автокад");

QString windowsPath(const QString& path) {
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

using cad::test::ComServerLog;

// The texts that the default elbow's drawing step sends, in order, as the server's log writes them.
QStringList expectedDrawingTexts() {
    QString outline = QStringLiteral("_pline\r");
    for (const auto& vertex : segmentor::test::kDefaultOutlineVertices)
        outline += QStringLiteral("%1,%2\r").arg(vertex.x).arg(vertex.y);
    outline += QLatin1Char('\r');
    QStringList texts;
    for (const QString& text : {outline, QStringLiteral("_.zoom _e\r"), QStringLiteral("_regenall\r")})
        texts << ComServerLog::escaped(text);
    return texts;
}

// What a question box showed, and how it was answered.
struct SeenQuestion {
    QString text;
    HWND owner = nullptr;
    bool wasDialog = false;
};

// Watches the process's windows for the question box on a thread of its own (the box is modal, so the user-interface
// thread is inside it while it is shown) and answers it with the given button, as the user would click.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(int button) : button_(button), thread_([this] { watch(); }) {}
    ~QuestionAnswerer() {
        stop_ = true;
        thread_.join();
    }
    QuestionAnswerer(const QuestionAnswerer&) = delete;
    QuestionAnswerer& operator=(const QuestionAnswerer&) = delete;

    // The questions answered so far.
    int answered() const { return answered_; }
    SeenQuestion last() const { return last_; }

private:
    static BOOL CALLBACK findBox(HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            QString::fromWCharArray(caption) == kQuestionCaption) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    void watch() {
        while (!stop_) {
            HWND box = nullptr;
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
            if (box) {
                wchar_t text[256] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 256);
                wchar_t className[16] = {};
                GetClassNameW(box, className, 16);
                last_ = {QString::fromWCharArray(text), GetWindow(box, GW_OWNER),
                         QString::fromWCharArray(className) == QLatin1String("#32770")};
                SendMessageW(box, WM_COMMAND, WPARAM(button_), 0);
                ++answered_;
            }
            Sleep(50);
        }
    }

    int button_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> answered_ = 0;
    SeenQuestion last_;
    std::thread thread_;
};

} // namespace

class TestWindowsSketch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void okLaunchesTheServerAndTheOutlineFollows();
    void aRunningServerGetsANewDrawingFirst();
    void cancelStillArmsTheTimer();
    void hungServerGivesTheTimeoutWhileTheWaitShows();

private:
    // The texts the server received by SendCommand, in order, as its log writes them.
    QStringList receivedTexts() const;
    TMDIChild* newSection();
    void waitForServerEnd();
    bool releaseHang(DWORD server) const;

    QTemporaryDir folder_;
    const ComServerLog log_{folder_.path()};
    std::unique_ptr<Program> program_;
    std::unique_ptr<ServicesOverride> services_; // the error box
    QStringList errors_;
};

void TestWindowsSketch::initTestCase() {
    QVERIFY(folder_.isValid());
    QCOMPARE(QProcess::execute(QString::fromUtf8(SEGMENTOR_COM_TEST_SERVER),
                               {QStringLiteral("/register"), windowsPath(folder_.path())}),
             0);
    services_ = std::make_unique<ServicesOverride>();
    (*services_)->showError = [this](const QString& text) { errors_ << text; };
}

void TestWindowsSketch::cleanupTestCase() {
    services_.reset();
    QProcess::execute(QString::fromUtf8(SEGMENTOR_COM_TEST_SERVER), {QStringLiteral("/unregister")});
}

void TestWindowsSketch::init() {
    QFile::remove(folder_.filePath(QStringLiteral("log.txt")));
    QFile::remove(folder_.filePath(QStringLiteral("mode.txt")));
    errors_.clear();
    program_ = std::make_unique<Program>();
    program_->show();
    QVERIFY(QTest::qWaitForWindowExposed(program_->mainForm()));
}

void TestWindowsSketch::cleanup() {
    program_.reset();
    waitForServerEnd();
}

QStringList TestWindowsSketch::receivedTexts() const {
    QStringList texts;
    const QString call = QStringLiteral("call SendCommand ");
    for (const QString& event : log_.events(QStringLiteral("call")))
        texts << event.mid(call.size());
    return texts;
}

// A running server ends when it is told to or when nobody holds it any more; every test leaves none behind.
void TestWindowsSketch::waitForServerEnd() {
    const qsizetype starts = log_.servers().size();
    QTRY_COMPARE_WITH_TIMEOUT(log_.events(QStringLiteral("exit")).size(), starts, 40000);
}

// A new section window, opened as the user does; the sketch button calculates it.
TMDIChild* TestWindowsSketch::newSection() {
    program_->mainForm()->FileNew1->trigger();
    return program_->mainForm()->activeSectionWindow();
}

void TestWindowsSketch::okLaunchesTheServerAndTheOutlineFollows() {
    TMDIChild* child = newSection();
    QVERIFY(child);
    QElapsedTimer sinceRequest;
    {
        const QuestionAnswerer answerer(IDOK);
        sinceRequest.start();
        child->Button2->click();
        QCOMPARE(answerer.answered(), 1);
        const SeenQuestion question = answerer.last();
        QCOMPARE(question.text, QStringLiteral("Автокад не загружен.\r\nЗапустить Автокад?\r\n"));
        QVERIFY(question.wasDialog);
        // Owned by the top-level window: a section window has no native window of its own.
        QCOMPARE(question.owner, reinterpret_cast<HWND>(program_->mainForm()->winId()));
    }
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    QCOMPARE(log_.events(QStringLiteral("start")).size(), 1);
    QVERIFY(log_.events(QStringLiteral("start")).constFirst().endsWith(QLatin1String(" embedding")));
    QVERIFY(child->Timer1->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(receivedTexts().size(), 3, 15000);
    QVERIFY2(sinceRequest.elapsed() >= 2400, qPrintable(QString::number(sinceRequest.elapsed())));
    // A server that was just launched gets no "_qnew": the outline goes into the drawing it has.
    QCOMPARE(receivedTexts(), expectedDrawingTexts());
    QVERIFY(log_.events().contains(QStringLiteral("put Visible -1")));
    QVERIFY(errors_.isEmpty());
    QVERIFY(!child->Timer1->isActive());
}

void TestWindowsSketch::aRunningServerGetsANewDrawingFirst() {
    QProcess byHand;
    byHand.start(QString::fromUtf8(SEGMENTOR_COM_TEST_SERVER), {windowsPath(folder_.path())});
    QVERIFY(byHand.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!log_.servers().isEmpty(), 10000);
    QTest::qWait(500);

    TMDIChild* child = newSection();
    {
        const QuestionAnswerer answerer(IDCANCEL);
        child->Button2->click();
        QCOMPARE(answerer.answered(), 0);
    }
    QCOMPARE(receivedTexts(), QStringList{ComServerLog::escaped(QStringLiteral("_qnew\r"))});
    QTRY_COMPARE_WITH_TIMEOUT(receivedTexts().size(), 4, 15000);
    QCOMPARE(receivedTexts().mid(1), expectedDrawingTexts());
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));

    // The server started by hand ends when its thread is told to quit.
    QVERIFY(PostThreadMessageW(log_.threadOf(log_.servers().constFirst()), WM_QUIT, 0, 0));
    QVERIFY(byHand.waitForFinished(10000));
}

void TestWindowsSketch::cancelStillArmsTheTimer() {
    TMDIChild* child = newSection();
    {
        const QuestionAnswerer answerer(IDCANCEL);
        child->Button2->click();
        QCOMPARE(answerer.answered(), 1);
    }
    QVERIFY(child->Timer1->isActive());
    QVERIFY(log_.lines().isEmpty());
    // Nothing runs when the drawing step comes: its attach fails with the system's text for "not running".
    QTRY_COMPARE_WITH_TIMEOUT(errors_.size(), 1, 10000);
    QCOMPARE(errors_.constFirst(), QStringLiteral("OLE error 800401E3."));
    QVERIFY(!child->Timer1->isActive());
}

bool TestWindowsSketch::releaseHang(DWORD server) const {
    const QString name = QStringLiteral("SegmentorComTestServer.%1.release").arg(server);
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, reinterpret_cast<const wchar_t*>(name.utf16()));
    const bool set = event != nullptr && SetEvent(event);
    if (event != nullptr)
        CloseHandle(event);
    return set;
}

// A CAD program that runs but hangs: the request gives up after its budget with the timeout in the error box and no
// question (the program runs). While the window waits, the X display shows the wait cursor and the status line says
// what the window waits for; a key pressed meanwhile is dropped.
void TestWindowsSketch::hungServerGivesTheTimeoutWhileTheWaitShows() {
    QFile mode(folder_.filePath(QStringLiteral("mode.txt")));
    QVERIFY(mode.open(QIODevice::WriteOnly));
    mode.write("hangdocument");
    mode.close();
    QProcess byHand;
    byHand.start(QString::fromUtf8(SEGMENTOR_COM_TEST_SERVER), {windowsPath(folder_.path())});
    QVERIFY(byHand.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!log_.servers().isEmpty(), 10000);
    const DWORD server = log_.servers().constFirst();
    const auto endServer = qScopeGuard([&] {
        releaseHang(server);
        PostThreadMessageW(log_.threadOf(server), WM_QUIT, 0, 0);
        byHand.waitForFinished(10000);
    });

    const segmentor::test::X11Probe probe;
    QVERIFY(probe.started());
    TMDIChild* child = newSection();
    HWND mainWindow = reinterpret_cast<HWND>(program_->mainForm()->winId());
    SetCursorPos(640, 600); // over the section window's report
    const auto shapes = probe.cursorShapes();
    QVERIFY(shapes.wait != shapes.arrow);
    qInfo("the arrow: %s; the wait cursor: %s", qPrintable(shapes.arrow), qPrintable(shapes.wait));

    child->ComboBox1->setFocus();
    const QString diameter = child->ComboBox1->currentText();
    ServicesOverride budget;
    budget->sketchRequestBudgetMs = 5000;
    QString cursorDuringTheWait;
    bool keyboardOurs = false;
    bool screenshot = false;
    const QString screenshotPath = QCoreApplication::applicationDirPath() + QStringLiteral("/winsketch-wait.png");
    std::thread watcher([&] {
        Sleep(1500);
        cursorDuringTheWait = probe.shape();
        keyboardOurs = GetForegroundWindow() == mainWindow;
        probe.pressKey(QStringLiteral("7"));
        screenshot = probe.screenshot(screenshotPath);
    });
    QElapsedTimer clock;
    clock.start();
    {
        const QuestionAnswerer answerer(IDOK);
        child->Button2->click();
        watcher.join();
        qInfo("the request took %lld ms", clock.elapsed());
        QCOMPARE(answerer.answered(), 0);
    }
    QCOMPARE(errors_, QStringList{QStringLiteral("Автокад не ответил за 5 с.")});
    QVERIFY(!child->Timer1->isActive());
    QVERIFY(!child->Label46->isVisible());
    qInfo("the cursor while the window waited: %s", qPrintable(cursorDuringTheWait));
    QCOMPARE(cursorDuringTheWait, shapes.wait);
    QTRY_COMPARE_WITH_TIMEOUT(probe.shape(), shapes.arrow, 3000);
    QVERIFY(screenshot);
    qInfo("the screen while the window waited: %s", qPrintable(screenshotPath));

    QVERIFY(keyboardOurs);
    QTest::qWait(300);
    QCOMPARE(child->ComboBox1->currentText(), diameter);
    QCOMPARE(log_.events(QStringLiteral("call")), QStringList());
}

} // namespace segmentor::ui::test

// The program's start-up: the component-object library as a single-threaded apartment before the application.
int main(int argc, char** argv) {
    CoInitialize(nullptr);
    int status = 0;
    {
        segmentor::ui::TApplication app(argc, argv);
        segmentor::ui::test::TestWindowsSketch test;
        status = QTest::qExec(&test, argc, argv);
    }
    CoUninitialize();
    return status;
}

#include "tst_winsketch.moc"
