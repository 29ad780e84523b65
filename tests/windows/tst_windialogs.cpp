// SPDX-License-Identifier: GPL-3.0-or-later
// The save and open dialogs of the Windows program as a user meets them, on a real display under Wine: the system's
// own dialogs, their captions, the question before a file is replaced and where the keyboard goes after them.
#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/application.h"
#include "ui/program.h"
#include "ui/services.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace segmentor::ui::test {

namespace {

// What the system's file dialog showed and what the user typed into it.
struct SeenDialog {
    QString caption;
};

// Answers the system's windows of this process on a thread of its own, as the user would: the file dialog gets the
// name typed into the box that has the keyboard and OK, the system's question box the given button. The
// user-interface thread is inside the dialogs meanwhile. Every message goes by post: a sent one would wait for the
// user-interface thread, which may be waiting for this one in a question box.
class SystemDialogAnswerer {
public:
    SystemDialogAnswerer(QString name, int questionButton)
        : name_(std::move(name)), questionButton_(questionButton), thread_([this] { watch(); }) {}
    ~SystemDialogAnswerer() {
        stop_ = true;
        thread_.join();
    }
    SystemDialogAnswerer(const SystemDialogAnswerer&) = delete;
    SystemDialogAnswerer& operator=(const SystemDialogAnswerer&) = delete;

    int dialogs() const { return dialogs_; }
    int questions() const { return questions_; }
    QString caption() const {
        const std::lock_guard lock(mutex_);
        return caption_;
    }

private:
    static BOOL CALLBACK findDialog(HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && IsWindowEnabled(window) &&
            QString::fromWCharArray(className) == QLatin1String("#32770")) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static HWND focusedEdit(HWND dialog) {
        GUITHREADINFO info{sizeof info};
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) || !info.hwndFocus)
            return nullptr;
        wchar_t className[16] = {};
        GetClassNameW(info.hwndFocus, className, 16);
        return QString::fromWCharArray(className).compare(QLatin1String("Edit"), Qt::CaseInsensitive) == 0
                   ? info.hwndFocus
                   : nullptr;
    }

    // After a command, the window is left until it is gone or waits for a box of its own (it is disabled then).
    void waitWhileAnswered(HWND window) const {
        while (!stop_ && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window))
            Sleep(50);
    }

    void watch() {
        while (!stop_) {
            Sleep(100);
            HWND dialog = nullptr;
            EnumWindows(findDialog, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog)
                continue;
            if (GetDlgItem(dialog, 0xFFFF)) { // a question box: its text is the static of that number
                ++questions_;
                PostMessageW(dialog, WM_COMMAND, WPARAM(questionButton_), 0);
                waitWhileAnswered(dialog);
                continue;
            }
            const HWND edit = focusedEdit(dialog);
            if (!edit)
                continue;
            wchar_t caption[128] = {};
            GetWindowTextW(dialog, caption, 128);
            {
                const std::lock_guard lock(mutex_);
                caption_ = QString::fromWCharArray(caption);
            }
            // The name and OK the first time, Cancel when the dialog comes again.
            if (++dialogs_ > 1 || name_.isEmpty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(name_.utf16()));
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
            waitWhileAnswered(dialog);
        }
    }

    const QString name_;
    const int questionButton_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> dialogs_ = 0;
    std::atomic<int> questions_ = 0;
    mutable std::mutex mutex_;
    QString caption_;
    std::thread thread_;
};

// Answers the program's own question boxes (Qt's) with the given button, from the user-interface thread, whose timers
// run inside the system's dialogs too.
class ProgramQuestionAnswerer {
public:
    explicit ProgramQuestionAnswerer(QMessageBox::StandardButton button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(button)->click();
            }
        });
        timer_.start(100);
    }
    int questions = 0;

private:
    QTimer timer_;
};

} // namespace

class TestWindowsDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theSaveDialogHasItsCaption();
    void theOpenDialogHasItsCaption();
    void replacingAsksOnce_data();
    void replacingAsksOnce();
    void theKeyboardComesBackAfterOk_data();
    void theKeyboardComesBackAfterOk();

private:
    TMainForm* main() const { return program_->mainForm(); }
    TMDIChild* newSection();

    QTemporaryDir folder_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<ServicesOverride> services_; // the error box
    QStringList errors_;
};

void TestWindowsDialogs::init() {
    QVERIFY(folder_.isValid());
    errors_.clear();
    services_ = std::make_unique<ServicesOverride>();
    (*services_)->showError = [this](const QString& text) { errors_ << text; };
    program_ = std::make_unique<Program>();
    program_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
}

void TestWindowsDialogs::cleanup() {
    program_.reset();
    services_.reset();
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
        QFile::remove(folder_.filePath(name));
}

TMDIChild* TestWindowsDialogs::newSection() {
    main()->FileNew1->trigger();
    return main()->activeSectionWindow();
}

void TestWindowsDialogs::theSaveDialogHasItsCaption() {
    TMDIChild* child = newSection();
    const SystemDialogAnswerer answerer(QString(), IDNO);
    child->Button3->click();
    QCOMPARE(answerer.dialogs(), 1);
    QCOMPARE(answerer.caption(), QCoreApplication::translate("QFileDialog", "Save As"));
    QVERIFY(!answerer.caption().isEmpty());
}

void TestWindowsDialogs::theOpenDialogHasItsCaption() {
    const SystemDialogAnswerer answerer(QString(), IDNO);
    main()->FileOpen1->trigger();
    QCOMPARE(answerer.dialogs(), 1);
    QCOMPARE(answerer.caption(), QCoreApplication::translate("QFileDialog", "Open"));
    QVERIFY(!answerer.caption().isEmpty());
}

// An existing report.txt: whether typed with ".txt" or without, the user is asked once, by the system's dialog or by
// the program.
void TestWindowsDialogs::replacingAsksOnce_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    QTest::newRow("report.txt, yes") << "report.txt" << true;
    QTest::newRow("report.txt, no") << "report.txt" << false;
    QTest::newRow("report, yes") << "report" << true;
    QTest::newRow("report, no") << "report" << false;
}

void TestWindowsDialogs::replacingAsksOnce() {
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    const QString report = folder_.filePath(QStringLiteral("report.txt"));
    {
        QFile old(report);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TMDIChild* child = newSection();
    const ProgramQuestionAnswerer program(replace ? QMessageBox::Yes : QMessageBox::No);
    {
        // After No, the dialog comes again; it is cancelled then.
        const SystemDialogAnswerer answerer(QDir::toNativeSeparators(folder_.filePath(typed)), replace ? IDYES : IDNO);
        child->Button3->click();
        QCOMPARE(answerer.questions() + program.questions, 1);
        if (!replace)
            QTRY_COMPARE(answerer.dialogs(), 2);
    }
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    QFile saved(report);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll() == "old", !replace);
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.txt")});
    QTRY_COMPARE(GetForegroundWindow(), reinterpret_cast<HWND>(main()->winId()));
    QTRY_COMPARE(QApplication::activeWindow(), main());
}

// After OK the keyboard is back in the main window: Ctrl+N typed at once opens a section window.
void TestWindowsDialogs::theKeyboardComesBackAfterOk_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("save") << true;
    QTest::newRow("open") << false;
}

void TestWindowsDialogs::theKeyboardComesBackAfterOk() {
    QFETCH(bool, saving);
    TMDIChild* child = newSection();
    const QString file = folder_.filePath(QStringLiteral("keyboard.txt"));
    {
        const SystemDialogAnswerer answerer(QDir::toNativeSeparators(file), IDYES);
        if (saving)
            child->Button3->click();
        else
            main()->FileOpen1->trigger();
        QCOMPARE(answerer.dialogs(), 1);
    }
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    const qsizetype before = main()->sectionWindows().size();
    QTRY_COMPARE(GetForegroundWindow(), reinterpret_cast<HWND>(main()->winId()));
    QTRY_COMPARE(QApplication::activeWindow(), main());
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('N', 0, 0, 0);
    keybd_event('N', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    QTRY_COMPARE(main()->sectionWindows().size(), before + 1);
}

} // namespace segmentor::ui::test

// The program's start-up: the component-object library as a single-threaded apartment before the application.
int main(int argc, char** argv) {
    CoInitialize(nullptr);
    int status = 0;
    {
        segmentor::ui::TApplication app(argc, argv);
        segmentor::ui::test::TestWindowsDialogs test;
        status = QTest::qExec(&test, argc, argv);
    }
    CoUninitialize();
    return status;
}

#include "tst_windialogs.moc"
