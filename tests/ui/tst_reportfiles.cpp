// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a section window's report and opening files into new section windows, through the windows and their
// dialogs, on real files in a temporary folder.

#include "expected_report.h"
#include "fixture.h"

#include "calc/error.h"
#include "calc/report_file.h"
#include "output/file_error.h"
#include "ui/platformfiles.h"
#include "ui/reportfiles.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

using namespace segmentor::ui;
using namespace segmentor::ui::test;
using segmentor::test::defaultReportLines;

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The lines as a saved report holds them: code page 1251, each line ended by CR LF.
QByteArray cp1251Lines(const QStringList& lines) {
    std::vector<std::string> text;
    for (const QString& line : lines)
        text.push_back(line.toStdString());
    return QByteArray::fromStdString(segmentor::encodeReportLines(text));
}

// The system's description of an error code, as the program words its reasons.
QString reason(int code) {
    return QString::fromStdString(segmentor::systemErrorText(code));
}

// The message as the error box shows it: with its full stop.
QString boxed(const QString& message) {
    return QString::fromStdString(segmentor::errorBoxText(message.toStdString()));
}

// Whether a file can be made in the folder: root, and anyone under Wine, may write into any folder whatever its
// permissions say, so a test of a refusal first asks.
bool folderTakesNewFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}

bool fileOpensForReading(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// A name for a file in a folder that the runs of this test under both locales share.
QString ownName(const QString& name) {
    return QStringLiteral("%1-%2").arg(name).arg(QCoreApplication::applicationPid());
}

// What a file dialog showed when it came up, and how the user answered it.
struct DialogSeen {
    bool shown = false;
    QString folder;
    QString name;
    QStringList filters;
    bool typeListShown = false;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString caption;
    int questions = 0; // replace questions answered
};

// Answers the next file dialog as the user does: types `name` (relative to the folder it shows, or a full path) and
// presses Enter, or cancels when `name` is empty. A replace question is answered with `replace`.
std::shared_ptr<DialogSeen> answerFileDialog(QObject* context, const QString& name,
                                             QMessageBox::StandardButton replace = QMessageBox::Yes) {
    auto seen = std::make_shared<DialogSeen>();
    QTimer::singleShot(0, context, [seen, name, replace] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const auto closeIfLeftOpen = qScopeGuard([dialog] {
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(dialog);
        seen->shown = true;
        seen->folder = dialog->directory().absolutePath();
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        seen->name = nameEdit->text();
        seen->filters = dialog->nameFilters();
        const auto* types = dialog->findChild<QWidget*>(QStringLiteral("fileTypeCombo"));
        seen->typeListShown = types && types->isVisible();
        seen->defaultSuffix = dialog->defaultSuffix();
        seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen->fileMode = dialog->fileMode();
        seen->caption = dialog->windowTitle();
        if (name.isEmpty())
            return;
        nameEdit->setText(name);
        QTimer::singleShot(0, dialog, [seen, replace] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++seen->questions;
                question->button(replace)->click();
            }
        });
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
    return seen;
}

} // namespace

class TstReportFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<QTemporaryDir> folder;
    QByteArray home;

    TMainForm* main() const { return program->main(); }
    QString path(const QString& name) const { return folder->filePath(name); }

    // The user's documents folder, as the save dialog finds it.
    QString documentsFolder() const {
#ifdef Q_OS_WIN
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
        return path(QStringLiteral("home/Documents"));
#endif
    }

    // Where the save dialog starts for the program under test: a build of it is installed on POSIX systems (the
    // documents folder), and on Windows a copy that no installer put in place (its own folder).
    QString proposedFolder() const {
#ifdef Q_OS_WIN
        return QCoreApplication::applicationDirPath();
#else
        return documentsFolder();
#endif
    }

    // Opens `file` through the Open command and gives the window it made.
    TMDIChild* openFile(const QString& file) {
        answerFileDialog(this, file);
        main()->FileOpen1->trigger();
        return main()->activeSectionWindow();
    }

    // Presses the save button of `child` and answers the dialog with `name`.
    std::shared_ptr<DialogSeen> save(TMDIChild* child, const QString& name,
                                     QMessageBox::StandardButton replace = QMessageBox::Yes) {
        auto seen = answerFileDialog(this, name, replace);
        QTest::mouseClick(child->Button3, Qt::LeftButton);
        return seen;
    }

private slots:
    void initTestCase() {
        home = qgetenv("HOME");
    }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
#ifndef Q_OS_WIN
        // The user's home is a fresh folder of the test's own, so the proposed folder is known and no report lands
        // in the real one. (Windows finds the documents folder by the user's account: the tests there save into
        // the proposed folder only under names of their own, and remove what they saved.)
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("home/Documents")));
        qputenv("HOME", path(QStringLiteral("home")).toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
#endif
        program = std::make_unique<ProgramWindows>();
    }
    void cleanup() {
        program.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
#ifndef Q_OS_WIN
        qputenv("HOME", home);
#endif
        folder.reset();
    }

    void saveThenOpenShowsTheSameLines() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QStringList report = reportLines(child);
        save(child, path(QStringLiteral("report")));
        QVERIFY(program->errors.isEmpty());
        QCOMPARE(readBytes(path(QStringLiteral("report.txt"))), cp1251Lines(report));

        child->ComboBox1->setEditText(QStringLiteral("200"));
        TMDIChild* opened = openFile(path(QStringLiteral("report.txt")));
        QVERIFY(opened != child);
        QCOMPARE(opened->windowTitle(), native(path(QStringLiteral("report.txt"))));
        QCOMPARE(reportLines(opened), report);
        QCOMPARE(opened->inputTexts(), (segmentor::ElbowTexts{"100", "1", "1000", "90", "1", "3"}));
        QVERIFY(program->errors.isEmpty());
    }

    // The file holds code page 1251 bytes with CR LF, Cyrillic included, and nothing else.
    void savedBytesAreCodePage1251() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        save(child, path(QStringLiteral("report.txt")));
        const QByteArray bytes = readBytes(path(QStringLiteral("report.txt")));
        QVERIFY(bytes.startsWith(" - \xD0\xE0\xF1\xF7\xE5\xF2 \xF3\xF7\xE0\xF1\xF2\xEA\xE0")); // " - Расчет участка"
        QVERIFY(bytes.contains("\r\n\xD1\xE5\xE3\xEC\xE5\xED\xF2\xEE\xF0 - [\xD3\xF7\xE0\xF1\xF2\xEE\xEA 1]\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 32);
        QCOMPARE(bytes.count('\n'), 32);
        QCOMPARE(bytes.count('\r'), 32);
        QCOMPARE(bytes, cp1251Lines(defaultReportLines(u"Сегментор - [Участок 1]"_s, decimalSeparator())));
    }

    void uncalculatedWindowSavesItsDesignedText() {
        TMDIChild* child = program->newSection();
        save(child, path(QStringLiteral("empty.txt")));
        QCOMPARE(readBytes(path(QStringLiteral("empty.txt"))),
                 QByteArray("\xD2\xE5\xEA\xF1\xF2 \xF0\xE0\xF1\xF7\xE5\xF2\xE0"));
    }

    void charactersWithoutACodeBecomeQuestionMarks() {
        TMDIChild* child = program->newSection();
        child->Memo1->setPlainText(QStringLiteral("Ёж № 5 € 中 😀"));
        save(child, path(QStringLiteral("marks.txt")));
        QCOMPARE(readBytes(path(QStringLiteral("marks.txt"))), QByteArray("\xA8\xE6 \xB9 5 \x88 ? ?"));
    }

    void saveDialogProposesTheMainWindowText() {
        TMDIChild* child = program->newSection();
        auto seen = save(child, QString());
        QVERIFY(seen->shown);
        QCOMPARE(seen->folder, proposedFolder());
        QCOMPARE(seen->name, QStringLiteral("Сегментор - [Участок 1]"));
        QCOMPARE(seen->defaultSuffix, QStringLiteral("txt"));
        QVERIFY(seen->confirmsOverwrite);
        QVERIFY(!seen->typeListShown);
        QCOMPARE(seen->fileMode, QFileDialog::AnyFile);
        QVERIFY(!QFile::exists(QDir(proposedFolder()).filePath(QStringLiteral("Сегментор - [Участок 1].txt"))));

        // A name typed once is not proposed again: the proposal is the main window's text of the moment.
        const QString mine = QDir(proposedFolder()).filePath(ownName(QStringLiteral("mine")) + QStringLiteral(".txt"));
        const auto removeMine = qScopeGuard([&mine] { QFile::remove(mine); });
        save(child, ownName(QStringLiteral("mine")));
        QVERIFY(QFile::exists(mine));
        main()->mdiArea()->currentSubWindow()->showNormal();
        seen = save(child, QString());
        QCOMPARE(seen->name, QStringLiteral("Сегментор"));
    }

    // The name comes from the main window's text, which shows an opened file's path: the characters that no file
    // name may hold become "_".
    void proposedNameHoldsNoPathCharacters() {
        writeBytes(path(QStringLiteral("old.txt")), "x");
        TMDIChild* opened = openFile(path(QStringLiteral("old.txt")));
        auto seen = save(opened, QString());
        QString expected = QStringLiteral("Сегментор - [%1]").arg(native(path(QStringLiteral("old.txt"))));
        for (const char c : {'/', '\\', ':'})
            expected.replace(QLatin1Char(c), QLatin1Char('_'));
        QCOMPARE(seen->name, expected);
        QCOMPARE(proposedFileName(QStringLiteral("a/b\\c:d e.txt")), QStringLiteral("a_b_c_d e.txt"));
    }

    void typedNameGetsTheDefaultExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "report"
                                      << "report.txt";
        QTest::newRow("its own extension") << "report.rep"
                                           << "report.rep";
        QTest::newRow("txt already") << "report.txt"
                                     << "report.txt";
        QTest::newRow("the proposed caption") << "Сегментор - [Участок 1]"
                                              << "Сегментор - [Участок 1].txt";
    }

    void typedNameGetsTheDefaultExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        TMDIChild* child = program->newSection();
        save(child, path(typed));
        QVERIFY(program->errors.isEmpty());
        QVERIFY2(QFile::exists(path(saved)), qPrintable(saved));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{saved});
    }

    void cancellingTheSaveWritesNothing() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        // Other test programs of the folder, running meanwhile, try whether it takes files by making one there.
        const auto entries = [this] {
            QStringList names = QDir(proposedFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            names.removeIf(
                [](const QString& name) { return name.startsWith(u"segmentor-"_s) && name.endsWith(u".tmp"_s); });
            return names;
        };
        const QStringList before = entries();
        save(child, QString());
        QCOMPARE(entries(), before);
        QVERIFY(program->errors.isEmpty());
    }

    // One question, whether the name was typed with its extension or without it.
    void replacingAnExistingFileAsksFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::newRow("yes") << "report.txt" << true;
        QTest::newRow("no") << "report.txt" << false;
        QTest::newRow("typed without the extension, yes") << "report" << true;
        QTest::newRow("typed without the extension, no") << "report" << false;
    }

    void replacingAnExistingFileAsksFirst() {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        writeBytes(path(QStringLiteral("report.txt")), "old");
        TMDIChild* child = program->newSection();
        auto seen = save(child, path(typed), replace ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(seen->questions, 1);
        QCOMPARE(readBytes(path(QStringLiteral("report.txt"))),
                 replace ? QByteArray("\xD2\xE5\xEA\xF1\xF2 \xF0\xE0\xF1\xF7\xE5\xF2\xE0") : QByteArray("old"));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("report.txt")});
    }

    // The dialogs have the captions of their kind, in the user's language as Qt's own dialogs word them.
    void dialogCaptions() {
        TMDIChild* child = program->newSection();
        QCOMPARE(save(child, QString())->caption, QCoreApplication::translate("QFileDialog", "Save As"));
        auto seen = answerFileDialog(this, QString());
        main()->FileOpen1->trigger();
        QCOMPARE(seen->caption, QCoreApplication::translate("QFileDialog", "Open"));
        QVERIFY(!seen->caption.isEmpty());
    }

    // After the dialog, confirmed or not, the keyboard is back where it was, in the active main window.
    void theKeyboardComesBackAfterTheDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void theKeyboardComesBackAfterTheDialog() {
        QFETCH(bool, confirm);
        TMDIChild* child = program->newSection();
        child->Button3->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), child->Button3);
        answerFileDialog(this, confirm ? path(QStringLiteral("report")) : QString());
        QTest::keyClick(child->Button3, Qt::Key_Space);
        QCOMPARE(QFile::exists(path(QStringLiteral("report.txt"))), confirm);
        QTRY_COMPARE(QApplication::activeWindow(), main());
        QTRY_COMPARE(QApplication::focusWidget(), child->Button3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(main()->sectionWindows().size(), 2);
    }

    void openedBreaksBecomeCrLf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("savedAgain");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s, u""_s}
                               << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s, u""_s}
                                  << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringList{u"a"_s, u"b"_s, u""_s}
                                  << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
                               << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("LF CR is two breaks")
            << QByteArray("a\n\rb") << QStringList{u"a"_s, u""_s, u"b"_s} << QByteArray("a\r\n\r\nb");
        QTest::newRow("empty file") << QByteArray() << QStringList{u""_s} << QByteArray();
        QTest::newRow("zero byte ends the text")
            << QByteArray("ab\r\ncd\0ef\r\n", 11) << QStringList{u"ab"_s, u"cd"_s} << QByteArray("ab\r\ncd");
        QTest::newRow("zero byte first") << QByteArray("\0abc", 4) << QStringList{u""_s} << QByteArray();
        // Read as it is, not as the end of a text file that the C library of Windows reads in text mode.
        QTest::newRow("byte 1A") << QByteArray("a\x1A"
                                               "b\r\nc")
                                 << QStringList{u"a\x1A"
                                                "b"_s,
                                                u"c"_s}
                                 << QByteArray("a\x1A"
                                               "b\r\nc");
        QTest::newRow("Cyrillic") << QByteArray("\xC4\xE8\xE0\xEC\xE5\xF2\xF0 = 100\r\n")
                                  << QStringList{u"Диаметр = 100"_s, u""_s}
                                  << QByteArray("\xC4\xE8\xE0\xEC\xE5\xF2\xF0 = 100\r\n");
    }

    void openedBreaksBecomeCrLf() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, savedAgain);
        writeBytes(path(QStringLiteral("in.txt")), bytes);
        TMDIChild* opened = openFile(path(QStringLiteral("in.txt")));
        QCOMPARE(opened->Memo1->toPlainText().split(QLatin1Char('\n')), lines);
        save(opened, path(QStringLiteral("out.txt")));
        QCOMPARE(readBytes(path(QStringLiteral("out.txt"))), savedAgain);
        QVERIFY(program->errors.isEmpty());
    }

    // Every byte but the zero and the line breaks reads as a character and saves back as the same byte, the
    // no-break space and the byte the code page leaves unassigned among them.
    void anOpenedFileSavesByteForByte() {
        QByteArray bytes;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                bytes += char(b);
            if (b % 32 == 0)
                bytes += "\r\n";
        }
        writeBytes(path(QStringLiteral("all.txt")), bytes);
        TMDIChild* opened = openFile(path(QStringLiteral("all.txt")));
        save(opened, path(QStringLiteral("again.txt")));
        QCOMPARE(readBytes(path(QStringLiteral("again.txt"))), bytes);
    }

    void openDialogSettings() {
        auto seen = answerFileDialog(this, QString());
        main()->FileOpen1->trigger();
        QVERIFY(seen->shown);
        QCOMPARE(seen->filters, QStringList{u"All files (*.*)"_s});
        QVERIFY(seen->typeListShown);
        QCOMPARE(seen->fileMode, QFileDialog::AnyFile);
        QVERIFY(main()->sectionWindows().isEmpty());
    }

    void openDialogProposesTheLastPathAgain() {
        writeBytes(path(QStringLiteral("first.txt")), "1");
        openFile(path(QStringLiteral("first.txt")));
        auto seen = answerFileDialog(this, QString());
        main()->FileOpen1->trigger();
        QCOMPARE(seen->folder, folder->path());
        QCOMPARE(seen->name, QStringLiteral("first.txt"));
    }

    void aMissingFileOpensTheDesignedText() {
        TMDIChild* opened = openFile(path(QStringLiteral("nothing here.txt")));
        QCOMPARE(opened->windowTitle(), native(path(QStringLiteral("nothing here.txt"))));
        QCOMPARE(opened->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QVERIFY(program->errors.isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("nothing here.txt"))));
    }

    // A file that cannot be read leaves the new window open, captioned with the path, with its designed text.
    void openFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error"); // the system's error (errno, or a Windows error code), 0 for none
#ifdef Q_OS_WIN
        QTest::newRow("a folder") << "folder" << int(ERROR_ACCESS_DENIED);
        // While it is read, others may read it but not write it: a file that another program writes is not read.
        QTest::newRow("written by another program") << "written" << int(ERROR_SHARING_VIOLATION);
#else
        QTest::newRow("a folder") << "folder" << EISDIR;
        QTest::newRow("no right to read") << "unreadable" << EACCES;
        // A name that exists as a link is a file that cannot be opened, not a missing one.
        QTest::newRow("a symbolic-link loop") << "loop" << ELOOP;
        QTest::newRow("a dangling link") << "dangling" << ENOENT;
#endif
        QTest::newRow("over the capacity") << "large" << 0;
    }

    void openFailures() {
        QFETCH(QString, kind);
        QFETCH(int, error);
        const QString target = path(QStringLiteral("target"));
        QFile writer(target);
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == u"unreadable"_s) {
            writeBytes(target, "x");
            QVERIFY(QFile::setPermissions(target, QFileDevice::WriteOwner));
            if (fileOpensForReading(target))
                QSKIP("this user may read any file");
        } else if (kind == u"loop"_s) {
            QVERIFY(QFile::link(QStringLiteral("target"), target));
        } else if (kind == u"dangling"_s) {
            QVERIFY(QFile::link(QStringLiteral("nothing"), target));
        } else if (kind == u"written"_s) {
            QVERIFY(writer.open(QIODevice::WriteOnly));
            QCOMPARE(writer.write("x"), 1);
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(kReportCapacity + 1)); // sparse: nothing of it is ever read
        }
        // A folder cannot be chosen in the dialog (Enter opens it there), but New finds one named like its caption.
        TMDIChild* opened = kind == u"folder"_s ? nullptr : openFile(target);
        if (!opened) {
            TApplication::runHandler([this, &target] { main()->OpenSectionWindow(native(target)); });
            opened = main()->activeSectionWindow();
        }
        const QString message = error == 0
                                    ? QStringLiteral("Text exceeds memo capacity")
                                    : QStringLiteral("Cannot open file \"%1\". %2").arg(native(target), reason(error));
        QCOMPARE(program->errors, QStringList{boxed(message)});
        QCOMPARE(opened->windowTitle(), native(target));
        QCOMPARE(opened->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QVERIFY(opened->isVisible());
    }

    // Others reading the file at the same time do not keep it from being read.
    void aFileOthersReadOpens() {
        writeBytes(path(QStringLiteral("shared.txt")), "a\r\n");
        QFile reader(path(QStringLiteral("shared.txt")));
        QVERIFY(reader.open(QIODevice::ReadOnly));
        TMDIChild* opened = openFile(path(QStringLiteral("shared.txt")));
        QCOMPARE(opened->Memo1->toPlainText(), QStringLiteral("a\n"));
        QVERIFY(program->errors.isEmpty());
    }

    void aFileAtTheCapacityOpens() {
        QByteArray bytes(kReportCapacity, 'x');
        for (qsizetype i = 40; i < bytes.size(); i += 42) {
            bytes[i] = '\r';
            bytes[i + 1] = '\n';
        }
        writeBytes(path(QStringLiteral("full.txt")), bytes);
        TMDIChild* opened = openFile(path(QStringLiteral("full.txt")));
        QVERIFY(program->errors.isEmpty());
        QCOMPARE(opened->Memo1->document()->blockCount(), int(kReportCapacity / 42) + 1);
    }

    // More lines than the report box takes blocks, and one line without a break: shown and saved as they are.
    void largeFilesSaveByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QByteArray numbered;
        const int many = int(2 * kMostReportBlocks + 5);
        for (int line = 0; line < many; ++line)
            numbered += "line " + QByteArray::number(line) + "\r\n";
        QTest::newRow("numbered lines") << numbered << many + 1;
        QTest::newRow("empty lines") << QByteArray(2 * (kMostReportBlocks + 1), '\n') << int(2 * kMostReportBlocks + 3);
        QTest::newRow("one line") << QByteArray(1 << 20, 'x') << 1;
    }

    void largeFilesSaveByteForByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        writeBytes(path(QStringLiteral("large.txt")), bytes);
        TMDIChild* opened = openFile(path(QStringLiteral("large.txt")));
        QVERIFY(program->errors.isEmpty());
        QVERIFY(opened->Memo1->document()->blockCount() <= kMostReportBlocks);
        // As the box's own setPlainText leaves it: the cursor at the start, nothing to undo, nothing changed.
        QCOMPARE(opened->Memo1->textCursor().position(), 0);
        QVERIFY(!opened->Memo1->document()->isUndoAvailable());
        QVERIFY(!opened->Memo1->document()->isModified());
        const QString shown = reportText(opened->Memo1);
        QCOMPARE(shown.count(QLatin1Char('\n')) + 1, lines);
        QCOMPARE(shown, QString::fromLatin1(bytes)
                            .replace(QLatin1Char('\n'), QLatin1String("\r\n"))
                            .replace(QLatin1String("\r\r\n"), QLatin1String("\r\n"))
                            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
        save(opened, path(QStringLiteral("again.txt")));
        QVERIFY(program->errors.isEmpty());
        QCOMPARE(readBytes(path(QStringLiteral("again.txt"))),
                 QByteArray(bytes).replace("\r\n", "\n").replace('\n', "\r\n"));
    }

    // Long blocks keep their shaped glyphs from their first layout on, so that they are not shaped again for the
    // cursor and the painting; the box shows the text as its own setPlainText shows it.
    void longBlocksKeepTheirShapes_data() {
        QTest::addColumn<QStringList>("lines");
        const QString unit = QStringLiteral("Раскрой 1234,5 мм; ");
        const QString longLine = unit.repeated(kLongReportBlock / unit.size() + 1);
        const QString shortLine = QStringLiteral("short");
        QTest::newRow("one long line") << QStringList{longLine};
        QTest::newRow("long lines among short ones") << QStringList{shortLine, longLine, shortLine, longLine};
        QTest::newRow("a line just short of long") << QStringList{QString(kLongReportBlock - 1, QLatin1Char('x'))};
    }

    void longBlocksKeepTheirShapes() {
        QFETCH(QStringList, lines);
        writeBytes(path(QStringLiteral("long.txt")), cp1251Lines(lines));
        TMDIChild* opened = openFile(path(QStringLiteral("long.txt")));
        QPlainTextEdit* box = opened->Memo1;
        QVERIFY(QTest::qWaitForWindowExposed(box->window()));
        QCOMPARE(reportLines(opened), lines);
        for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
            QCOMPARE(block.layout()->cacheEnabled(), block.length() > kLongReportBlock);
        box->clearFocus(); // no blinking cursor in the pictures
        const QImage shown = box->viewport()->grab().toImage();
        box->setPlainText(reportText(box));
        QCOMPARE(box->viewport()->grab().toImage(), shown);
    }

    // A triple click selects the line under the mouse and the break after it, whether the box holds each line as a
    // block or several lines to a block.
    void tripleClickSelectsOneLine_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("clicked");
        QTest::newRow("a line a block") << 5 << 2;
        QTest::newRow("first line of a block of several") << int(kMostReportBlocks + 5) << 3000;
        QTest::newRow("inside a block of several") << int(kMostReportBlocks + 5) << 3001;
        QTest::newRow("last line of the text") << int(kMostReportBlocks + 5) << int(kMostReportBlocks + 4);
    }

    void tripleClickSelectsOneLine() {
        QFETCH(int, lines);
        QFETCH(int, clicked);
        QByteArray bytes;
        int start = 0; // of the clicked line in the document
        for (int line = 0; line < lines; ++line) {
            const QByteArray text = "line " + QByteArray::number(line);
            if (line < clicked)
                start += int(text.size()) + 1;
            bytes += text + (line + 1 < lines ? "\r\n" : "");
        }
        writeBytes(path(QStringLiteral("lines.txt")), bytes);
        QPlainTextEdit* box = openFile(path(QStringLiteral("lines.txt")))->Memo1;
        QVERIFY(QTest::qWaitForWindowExposed(box->window()));
        QTextCursor cursor(box->document());
        cursor.setPosition(start + 2);
        box->setTextCursor(cursor);
        box->centerCursor(); // the clicks then leave the view where it is
        const QPoint at = box->cursorRect().center();
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);

        const QString line = QStringLiteral("line %1").arg(clicked);
        const bool last = clicked + 1 == lines;
        const QTextCursor selected = box->textCursor();
        QCOMPARE(selected.selectionStart(), start);
        QCOMPARE(selected.selectionEnd(), start + int(line.size()) + (last ? 0 : 1));
        QCOMPARE(QTextDocumentFragment(selected).toPlainText(), last ? line : line + QLatin1Char('\n'));
    }

    // A source that never ends, or one that has nothing to give yet, neither fills the memory nor holds the window.
#ifdef Q_OS_WIN
    // A device or a pipe is refused at once: reading one could wait for ever.
    void devicesAndPipesAreRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("the null device") << QStringLiteral("\\\\.\\NUL");
        QTest::newRow("the null device by its short name") << QStringLiteral("NUL");
        QTest::newRow("a pipe that nobody writes")
            << QStringLiteral("\\\\.\\pipe\\") + ownName(QStringLiteral("segmentor"));
    }

    void devicesAndPipesAreRefused() {
        QFETCH(QString, source);
        HANDLE pipe = INVALID_HANDLE_VALUE;
        if (source.contains(QLatin1String("pipe"))) {
            pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(source.utf16()), PIPE_ACCESS_OUTBOUND,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
            QVERIFY(pipe != INVALID_HANDLE_VALUE);
        }
        const auto closePipe = qScopeGuard([pipe] {
            if (pipe != INVALID_HANDLE_VALUE)
                CloseHandle(pipe);
        });
        TApplication::runHandler([&source] { readReportFile(source); });
        QCOMPARE(program->errors, QStringList{boxed(QStringLiteral("Cannot open file \"%1\". %2")
                                                        .arg(native(QFileInfo(source).absoluteFilePath()),
                                                             reason(ERROR_NOT_SUPPORTED)))});
        // Named in the open dialog, it is no file that exists: the new window keeps its designed text.
        TApplication::runHandler([this, &source] { main()->OpenSectionWindow(source); });
        QCOMPARE(main()->activeSectionWindow()->windowTitle(), source);
        QCOMPARE(main()->activeSectionWindow()->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QCOMPARE(program->errors.size(), 1);
    }
#else
    void endlessAndWaitingSourcesDoNotHoldTheWindow() {
        openFile(QStringLiteral("/dev/zero"));
        QCOMPARE(program->errors, QStringList{u"Text exceeds memo capacity."_s});
        const QString pipe = path(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        TMDIChild* opened = openFile(pipe);
        QCOMPARE(opened->windowTitle(), native(pipe));
        QCOMPARE(opened->Memo1->toPlainText(), QString());
        QCOMPARE(program->errors.size(), 1);
    }
#endif

    // New loads a file named exactly like its caption from the current folder, as Open would.
    void newLoadsAFileNamedLikeItsCaption() {
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(QDir::setCurrent(folder->path()));
        writeBytes(path(QStringLiteral("Участок 2")), "\xEC\xEE\xE9 \xF3\xF7\xE0\xF1\xF2\xEE\xEA\r\n");
        TMDIChild* first = program->newSection();
        TMDIChild* second = program->newSection();
        QCOMPARE(first->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QCOMPARE(second->Memo1->toPlainText(), QStringLiteral("мой участок\n"));
    }

    // A save that fails leaves the old file as it was and no temporary file beside it.
    void saveFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
#ifdef Q_OS_WIN
        QTest::newRow("missing folder") << "missing" << reason(ERROR_PATH_NOT_FOUND);
        QTest::newRow("a file as the folder") << "filefolder" << reason(ERROR_PATH_NOT_FOUND);
        QTest::newRow("a folder as the target") << "folder" << reason(ERROR_ACCESS_DENIED);
        QTest::newRow("read-only file") << "readonly" << reason(ERROR_ACCESS_DENIED);
        QTest::newRow("a new file in a read-only folder") << "readonlyfolder" << reason(ERROR_ACCESS_DENIED);
        // The temporary file cannot take the place of a file that another program holds open.
        QTest::newRow("failing after the temporary file is written") << "held" << reason(ERROR_ACCESS_DENIED);
#else
        QTest::newRow("missing folder") << "missing" << reason(ENOENT);
        QTest::newRow("a file as the folder") << "filefolder" << reason(ENOTDIR);
        QTest::newRow("a folder as the target") << "folder" << reason(EISDIR);
        QTest::newRow("read-only file") << "readonly" << reason(EACCES);
        QTest::newRow("a new file in a read-only folder") << "readonlyfolder" << reason(EACCES);
        QTest::newRow("failing after the temporary file is written") << "toolarge" << reason(EFBIG);
#endif
    }

    void saveFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray old("old report\r\n");
        QString target = path(QStringLiteral("target.txt"));
        QFile holder(target);
#ifndef Q_OS_WIN
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
#endif
        const auto undo = [&] {
#ifndef Q_OS_WIN
            ::setrlimit(RLIMIT_FSIZE, &limit);
#endif
            holder.close();
            QFile::setPermissions(folder->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        };
        const auto undoOnFailure = qScopeGuard(undo);
        if (kind == u"missing"_s) {
            target = path(QStringLiteral("no such folder/target.txt"));
        } else if (kind == u"filefolder"_s) {
            writeBytes(path(QStringLiteral("plain")), old);
            target = path(QStringLiteral("plain/target.txt"));
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == u"readonlyfolder"_s) {
            // A file that is there is written in place (the writer's own tests); a new one cannot be made.
            QVERIFY(QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (folderTakesNewFiles(folder->path()))
                QSKIP("this user may write into any folder");
        } else {
            writeBytes(target, old);
            if (kind == u"readonly"_s) {
                QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
                if (QFile(target).open(QIODevice::WriteOnly | QIODevice::Append))
                    QSKIP("this user may write any file");
            }
            if (kind == u"held"_s)
                QVERIFY(holder.open(QIODevice::ReadOnly));
#ifndef Q_OS_WIN
            if (kind == u"toolarge"_s) {
                rlimit small = limit;
                small.rlim_cur = 100; // the report is larger: writing stops inside the temporary file
                QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            }
#endif
        }
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QStringList before = QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (kind == u"folder"_s || kind == u"filefolder"_s) // the dialog would not accept these names
            TApplication::runHandler([&] { writeReportFile(target, reportText(child->Memo1)); });
        else
            save(child, target);
        undo();
        QCOMPARE(program->errors,
                 QStringList{boxed(QStringLiteral("Cannot create file \"%1\". %2").arg(native(target), reason))});
        QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (QFileInfo(target).isFile())
            QCOMPARE(readBytes(target), old);
        if (kind == u"filefolder"_s)
            QCOMPARE(readBytes(path(QStringLiteral("plain"))), old);
        QCOMPARE(reportLines(child).size(), 32);
    }

    // Opening and saving word the same failure alike, in the system's own words for the user's language.
    void openingAndSavingGiveTheSameReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
#ifdef Q_OS_WIN
        QTest::newRow("a folder") << "folder" << int(ERROR_ACCESS_DENIED);
#else
        QTest::newRow("a folder") << "folder" << EISDIR;
        QTest::newRow("no right") << "noright" << EACCES;
        QTest::newRow("nothing there") << "missing" << ENOENT;
#endif
    }

    void openingAndSavingGiveTheSameReason() {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QString opened = path(QStringLiteral("target"));
        QString saved = opened;
        const auto writable = qScopeGuard([this] {
            QFile::setPermissions(path(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(opened));
        } else if (kind == u"noright"_s) {
            // A file that may not be read, and a folder that takes no new file.
            writeBytes(opened, "x");
            QVERIFY(QFile::setPermissions(opened, QFileDevice::WriteOwner));
            QVERIFY(QDir().mkdir(path(QStringLiteral("locked"))));
            QVERIFY(QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::ReadOwner));
            saved = path(QStringLiteral("locked/target"));
            if (fileOpensForReading(opened) || folderTakesNewFiles(path(QStringLiteral("locked"))))
                QSKIP("this user may read any file and write into any folder");
        } else {
            QVERIFY(QFile::link(QStringLiteral("nothing"), opened));
            saved = path(QStringLiteral("nothing/target"));
        }
        TApplication::runHandler([this, &opened] { main()->OpenSectionWindow(native(opened)); });
        TApplication::runHandler([&saved] { writeReportFile(saved, QStringLiteral("x")); });
        QCOMPARE(
            program->errors,
            (QStringList{boxed(QStringLiteral("Cannot open file \"%1\". %2").arg(native(opened), reason(error))),
                         boxed(QStringLiteral("Cannot create file \"%1\". %2").arg(native(saved), reason(error)))}));
    }

    // Typing a folder's path and pressing Enter opens the folder in the dialog; no list of names is left over it.
    void aTypedFolderLeavesNoCompletionList_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void aTypedFolderLeavesNoCompletionList() {
        QFETCH(bool, saving);
        const QString inner = path(QStringLiteral("inner"));
        QVERIFY(QDir().mkdir(inner));
        // The path is typed relative to the current folder, which the dialog shows: the test's keys are ASCII only,
        // and the save dialog finds a typed folder in the current folder.
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(QDir::setCurrent(folder->path()));
        bool checked = false;
        QTimer::singleShot(0, this, [this, &checked, &inner] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const auto close = qScopeGuard([dialog] {
                if (dialog)
                    dialog->reject();
            });
            QVERIFY(dialog);
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit && nameEdit->completer() && nameEdit->completer()->popup());
            QWidget* popup = nameEdit->completer()->popup();
            dialog->setDirectory(folder->path());
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            nameEdit->setFocus();
            nameEdit->clear();
            QTest::keyClicks(nameEdit, QStringLiteral("inner"));
            QTRY_VERIFY(popup->isVisible());
            // The list has the keyboard while it shows.
            QTest::keyClick(popup, Qt::Key_Return);
            QTRY_COMPARE(dialog->directory().absolutePath(), inner);
            QCoreApplication::processEvents();
            QVERIFY(!popup->isVisible());
            QVERIFY(dialog->isVisible());
            checked = true;
        });
        if (saving)
            QTest::mouseClick(program->newSection()->Button3, Qt::LeftButton);
        else
            main()->FileOpen1->trigger();
        QVERIFY(checked);
    }

    void saveFolder_data() {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<bool>("documentsExist");
        QTest::addColumn<QString>("expected"); // "program", "documents" or "home"
        QTest::newRow("an installed program") << false << true << true << "documents";
#ifndef Q_OS_WIN // Windows keeps the documents folder of every user
        QTest::newRow("no documents folder") << false << true << false << "home";
#endif
        QTest::newRow("a portable install") << true << true << true << "program";
        QTest::newRow("a portable install on a read-only medium") << true << false << true << "documents";
    }

    void saveFolder() {
        QFETCH(bool, portable);
        QFETCH(bool, programFolderWritable);
        QFETCH(bool, documentsExist);
        QFETCH(QString, expected);
        const QString program = path(QStringLiteral("program"));
        QVERIFY(QDir().mkdir(program));
        const auto writable = qScopeGuard([&program] {
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        if (!programFolderWritable) {
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (folderTakesNewFiles(program))
                QSKIP("this user may write into any folder");
        }
        if (!documentsExist)
            QVERIFY(QDir(path(QStringLiteral("home/Documents"))).removeRecursively());
        const QString expectedFolder = expected == u"program"_s     ? program
                                       : expected == u"documents"_s ? documentsFolder()
                                                                    : path(QStringLiteral("home"));
        QCOMPARE(initialSaveFolder(program, portable), expectedFolder);
    }

#ifdef Q_OS_WIN
    // From MAX_PATH on, the system's file calls are given the long form of a path.
    void longPathForm_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "<current>" stands for the current folder in its native form
        const QString name(300, QLatin1Char('x'));
        QTest::newRow("a drive") << u"C:\\reports\\"_s + name << u"\\\\?\\C:\\reports\\"_s + name;
        QTest::newRow("a drive, forward slashes and dots")
            << u"C:/reports/./old/../"_s + name << u"\\\\?\\C:\\reports\\"_s + name;
        QTest::newRow("a share") << u"\\\\server\\share\\"_s + name << u"\\\\?\\UNC\\server\\share\\"_s + name;
        QTest::newRow("a relative path") << u"reports\\"_s + name << u"\\\\?\\<current>\\reports\\"_s + name;
        QTest::newRow("already in the long form")
            << u"\\\\?\\C:\\reports\\"_s + name << u"\\\\?\\C:\\reports\\"_s + name;
        QTest::newRow("a share in the long form")
            << u"\\\\?\\UNC\\server\\share\\"_s + name << u"\\\\?\\UNC\\server\\share\\"_s + name;
    }

    void longPathForm() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("<current>"), QDir::toNativeSeparators(QDir::currentPath()));
        QCOMPARE(segmentor::ui::longPathForm(path), expected);
        QCOMPARE(QString::fromStdWString(systemPath(path).native()), expected);
        QCOMPARE(QString::fromStdWString(systemPath(QStringLiteral("C:\\short.txt")).native()),
                 QStringLiteral("C:\\short.txt"));
    }

    // A report of a path of 300 characters saves and opens again through the dialogs.
    void aLongPathSavesAndOpens() {
        QString deep = folder->path();
        while (deep.size() < 250)
            deep += QStringLiteral("/папка-с-длинным-именем");
        QVERIFY(QDir().mkpath(deep));
        const QString file = deep + QLatin1Char('/') + QString(300 - deep.size() - 1 - 4, QLatin1Char('r'));
        QCOMPARE(QDir::toNativeSeparators(file + QStringLiteral(".txt")).size(), 300);
        TMDIChild* child = program->newSection();
        child->Button1->click();
        save(child, file);
        QVERIFY2(program->errors.isEmpty(), qPrintable(program->errors.join(u'\n')));
        QVERIFY(QFile::exists(file + QStringLiteral(".txt")));
        TMDIChild* opened = openFile(file + QStringLiteral(".txt"));
        QVERIFY2(program->errors.isEmpty(), qPrintable(program->errors.join(u'\n')));
        QCOMPARE(opened->Memo1->toPlainText(), child->Memo1->toPlainText());
        QVERIFY(QDir(deep).removeRecursively());
    }

    // Installed is a copy with the installer's marker beside it, or one inside a folder for installed programs.
    void installedOrCarried_data() {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QString>("programFolder"); // relative to the test's folder, which stands for the drive
        QTest::addColumn<bool>("installed");
        QTest::newRow("unpacked somewhere") << false << "flash/Сегментор" << false;
        QTest::newRow("unpacked, with the installer's marker") << true << "flash/Сегментор" << true;
        QTest::newRow("in the folder for installed programs") << false << "Program Files/Сегментор" << true;
        QTest::newRow("in it, its name in other letters") << false << "PROGRAM FILES/Сегментор" << true;
        QTest::newRow("the folder itself") << false << "Program Files" << true;
        QTest::newRow("in a folder whose name begins alike") << false << "Program Files Copy/Сегментор" << false;
    }

    void installedOrCarried() {
        QFETCH(bool, marker);
        QFETCH(QString, programFolder);
        QFETCH(bool, installed);
        QVERIFY(QDir(folder->path()).mkpath(programFolder));
        if (marker)
            writeBytes(QDir(path(programFolder)).filePath(kInstalledMarker), "");
        QCOMPARE(installedCopy(path(programFolder), {path(QStringLiteral("Program Files"))}), installed);
    }

    void theSystemsFoldersForInstalledPrograms() {
        const QStringList folders = programFilesFolders();
        QVERIFY(!folders.isEmpty());
        for (const QString& programFiles : folders) {
            QVERIFY2(QFileInfo(programFiles).isAbsolute() && QFileInfo(programFiles).isDir(), qPrintable(programFiles));
            QVERIFY(installedCopy(QDir(programFiles).filePath(QStringLiteral("Сегментор"))));
        }
        // This test program is no installed copy: it runs where it was built.
        QVERIFY(!installedCopy(QCoreApplication::applicationDirPath()));
    }
#endif
};

SEGMENTOR_UI_TEST_MAIN(TstReportFiles)
#include "tst_reportfiles.moc"
