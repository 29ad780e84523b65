// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace segmentor::ui;
using namespace segmentor::ui::test;

namespace {

QStringList captions(const TMainForm* main) {
    QStringList list;
    for (const TMDIChild* child : main->sectionWindows())
        list << child->windowTitle();
    return list;
}

// An object whose handling of a user event fails, as a faulty event handler would.
class FailingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Floating point overflow");
        return QObject::event(event);
    }
};

QMenu* menu(const TMainForm* main, const char* name) {
    return main->MainMenu1->findChild<QMenu*>(QLatin1String(name));
}

} // namespace

class TstMainWin : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;

    TMainForm* main() const { return program->main(); }

private slots:
    void init() {
        program = std::make_unique<ProgramWindows>();
        QApplication::setActiveWindow(main());
        QVERIFY(QTest::qWaitForWindowExposed(main()));
    }
    void cleanup() {
        program.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    void startsMaximizedAndEmpty() {
        QVERIFY(main()->isMaximized());
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор"));
        QVERIFY(main()->mdiArea()->subWindowList().isEmpty());
        QVERIFY(!main()->Label1->isVisible());
        QCOMPARE(main()->Label1->text(), QStringLiteral(" V_1.1"));
        QCOMPARE(main()->Label2->text(), QStringLiteral("09.2012"));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Сегментор"));
    }

    void actionTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("hasImage");
        auto row = [](const char* name, const char* category, const char* caption, const char* tooltip,
                      const char* status, QKeySequence shortcut, bool image) {
            QTest::newRow(name) << name << category << caption << tooltip << status << shortcut << image;
        };
        row("FileNew1", "File", "&New", "New", "Create a new file", QKeySequence(u"Ctrl+N"_s), true);
        row("FileOpen1", "File", "&Open", "Open", "Open a file", QKeySequence(u"Ctrl+O"_s), true);
        row("FileClose1", "File", "&Close", "Close", "Close current file", {}, false);
        row("FileSave1", "File", "&Save", "Save", "Save current file", QKeySequence(u"Ctrl+S"_s), true);
        row("FileSaveAs1", "File", "Save &As...", "Save As", "Save current file with different name", {}, false);
        row("FileExit1", "File", "E&xit", "Exit", "Exit application", {}, false);
        row("EditCut1", "Edit", "Cu&t", "Cut", "Cuts the selection and puts it on the Clipboard",
            QKeySequence(u"Ctrl+X"_s), true);
        row("EditCopy1", "Edit", "&Copy", "Copy", "Copies the selection and puts it on the Clipboard",
            QKeySequence(u"Ctrl+C"_s), true);
        row("EditPaste1", "Edit", "&Paste", "Paste", "Inserts Clipboard contents", QKeySequence(u"Ctrl+V"_s), true);
        row("WindowCascade1", "Window", "&Cascade", "Cascade", "Cascade", {}, true);
        row("WindowTileHorizontal1", "Window", "Tile &Horizontally", "Tile Horizontally", "Tile Horizontally", {},
            true);
        row("WindowTileVertical1", "Window", "Tile &Vertically", "Tile Vertically", "Tile Vertically", {}, true);
        row("WindowMinimizeAll1", "Window", "&Minimize All", "Minimize All", "Minimize All", {}, false);
        row("WindowArrangeAll1", "Window", "&Arrange All", "Arrange All", "Arrange All", {}, false);
        row("WindowElbowView1", "Window", "Вид колена…", "Вид колена",
            "Показать колено участка сбоку в масштабе, с размерами", QKeySequence(u"Ctrl+B"_s), false);
        row("HelpAbout1", "Help", "&About...", "About", "Displays program information, version number, and copyright",
            {}, false);
    }

    void actionTable() {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, hasImage);
        auto* action = main()->ActionList1->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->property("category").toString(), category);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->toolTip(), tooltip);
        QCOMPARE(action->statusTip(), status);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(!action->icon().isNull(), hasImage);
    }

    void newNumbersBySectionsOpen() {
        for (int i = 0; i < 3; ++i)
            program->newSection();
        QCOMPARE(captions(main()), (QStringList{u"Участок 1"_s, u"Участок 2"_s, u"Участок 3"_s}));
        main()->mdiArea()->subWindowList().constFirst()->close();
        QTRY_COMPARE(main()->mdiArea()->subWindowList().size(), 2);
        program->newSection();
        QCOMPARE(captions(main()), (QStringList{u"Участок 2"_s, u"Участок 3"_s, u"Участок 3"_s}));
        QVERIFY(main()->mdiArea()->currentSubWindow()->isMaximized());
    }

    // Every new section window opens maximized, filling the client area in front of the others, and the ones before
    // it stay maximized behind it.
    void everyNewSectionFillsTheClientArea() {
        QMdiArea* area = main()->mdiArea();
        for (int i = 1; i <= 3; ++i) {
            program->newSection();
            QCoreApplication::processEvents();
            for (QMdiSubWindow* window : area->subWindowList()) {
                QVERIFY2(window->isMaximized(), qPrintable(window->widget()->windowTitle()));
                QVERIFY(window->isVisible());
                QCOMPARE(window->geometry(), area->viewport()->rect());
            }
            QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), area->activeSubWindow());
            QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок %1]").arg(i));
        }
    }

    // Choosing a minimized section in the Window menu brings it back, as the platform's window list does.
    void windowMenuRestoresAMinimizedSection_data() {
        QTest::addColumn<bool>("othersMaximized");
        QTest::newRow("the others restored") << false;
        QTest::newRow("the others maximized") << true;
    }

    void windowMenuRestoresAMinimizedSection() {
        QFETCH(bool, othersMaximized);
        program->newSection();
        program->newSection();
        QMdiArea* area = main()->mdiArea();
        program->fallIdle();
        if (!othersMaximized)
            main()->WindowTileVertical1->trigger();
        QMdiSubWindow* first = area->subWindowList().constFirst();
        first->showMinimized();
        QMenu* windows = menu(main(), "Window1");
        emit windows->aboutToShow();
        const QList<QAction*> items = windows->actions();
        const auto item = std::find_if(items.begin(), items.end(),
                                       [](const QAction* a) { return a->text() == QStringLiteral("&1 Участок 1"); });
        QVERIFY(item != items.end());
        (*item)->trigger();
        QCOMPARE(area->activeSubWindow(), first);
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->isMaximized(), othersMaximized);
    }

    // Cascade puts the active window in front and steps the others down and right by a title bar, so that every
    // title bar shows; the windows take their designed size where the client area holds it.
    void cascadeShowsEveryTitleBarWithTheActiveInFront_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::newRow("room for the designed size") << QSize(1400, 1000);
        QTest::newRow("a small main window") << QSize(700, 500);
    }

    void cascadeShowsEveryTitleBarWithTheActiveInFront() {
        QFETCH(QSize, mainSize);
        main()->showNormal();
        main()->resize(mainSize);
        for (int i = 0; i < 4; ++i)
            program->newSection();
        QMdiArea* area = main()->mdiArea();
        QMdiSubWindow* chosen = area->subWindowList().at(1);
        area->setActiveSubWindow(chosen);
        program->fallIdle();
        main()->WindowCascade1->trigger();
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(stack.constLast(), chosen);
        QCOMPARE(area->activeSubWindow(), chosen);
        const QRect viewport = area->viewport()->rect();
        for (qsizetype i = 0; i < stack.size(); ++i) {
            QMdiSubWindow* window = stack[i];
            QVERIFY(!window->isMaximized());
            QVERIFY2(viewport.contains(window->geometry()), "reaches out of the client area");
            const int titleHeight = window->widget()->geometry().top();
            QVERIFY(titleHeight > 0);
            QCOMPARE(window->size(), TMDIChild::kDesignedSize.boundedTo(viewport.size() - QSize(3, 3) * titleHeight));
            const QRect titleBar(window->geometry().topLeft(), QSize(window->width(), titleHeight));
            for (qsizetype above = i + 1; above < stack.size(); ++above)
                QVERIFY2(!stack[above]->geometry().contains(titleBar.topLeft()), "a title bar is hidden");
        }
    }

    void windowKeysOfTheFrame() {
        for (int i = 0; i < 3; ++i)
            program->newSection();
        QMdiArea* area = main()->mdiArea();
        const QList<QMdiSubWindow*> windows = area->subWindowList();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(area->activeSubWindow(), windows[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(area->activeSubWindow(), windows[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(area->subWindowList().size(), 2);
        QVERIFY(!area->subWindowList().contains(windows[2]));
        QCOMPARE(main()->FileNew1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N)); // the action table is untouched
    }

    void titleCarriesTheMaximizedCaption() {
        TMDIChild* child = program->newSection();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок 1]"));
        QMdiSubWindow* window = main()->mdiArea()->currentSubWindow();
        window->showNormal();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор"));
        child->Button1->click();
        QCOMPARE(reportLines(child).value(1), QStringLiteral("Сегментор"));
        window->showMaximized();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок 1]"));
        child->setWindowTitle(QStringLiteral("/tmp/report.txt"));
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [/tmp/report.txt]"));
        program->newSection();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок 2]"));
        main()->mdiArea()->closeAllSubWindows();
        QTRY_COMPARE(main()->windowTitle(), QStringLiteral("Сегментор"));
    }

    void actionStates_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("paste");
        QTest::newRow("no section") << "none" << false << false << false << false;
        QTest::newRow("focus on a button") << "button" << true << true << false << false;
        QTest::newRow("focus in a combo box with text") << "combo" << true << true << false << false;
        QTest::newRow("report box with a selection") << "selection" << true << true << true << true;
        QTest::newRow("report box, no selection") << "report" << true << true << false << true;
        QTest::newRow("report box, empty clipboard") << "empty clipboard" << true << true << false << false;
    }

    void actionStates() {
        QFETCH(QString, situation);
        QFETCH(bool, close);
        QFETCH(bool, window);
        QFETCH(bool, cut);
        QFETCH(bool, paste);
        QGuiApplication::clipboard()->setText(situation == u"empty clipboard"_s ? QString() : QStringLiteral("1"));
        if (situation != u"none"_s) {
            TMDIChild* child = program->newSection();
            QWidget* focus = situation == u"button"_s  ? static_cast<QWidget*>(child->Button1)
                             : situation == u"combo"_s ? static_cast<QWidget*>(child->ComboBox1)
                                                       : static_cast<QWidget*>(child->Memo1);
            focus->setFocus();
            if (situation == u"combo"_s)
                child->ComboBox1->lineEdit()->selectAll();
            if (situation == u"selection"_s)
                child->Memo1->selectAll();
            QTRY_COMPARE(QApplication::focusWidget(), focus);
        }
        main()->updateActions();
        QCOMPARE(main()->FileClose1->isEnabled(), close);
        for (QAction* a : {main()->WindowCascade1, main()->WindowTileHorizontal1, main()->WindowTileVertical1,
                           main()->WindowMinimizeAll1, main()->WindowArrangeAll1})
            QCOMPARE(a->isEnabled(), window);
        QCOMPARE(main()->EditCut1->isEnabled(), cut);
        QCOMPARE(main()->EditCopy1->isEnabled(), cut);
        QCOMPARE(main()->EditPaste1->isEnabled(), paste);
        QVERIFY(!main()->FileSave1->isEnabled());
        QVERIFY(!main()->FileSaveAs1->isEnabled());
        QVERIFY(main()->FileNew1->isEnabled());
    }

    void actionsRefreshWhenTheLoopFallsIdle() {
        QVERIFY(!main()->WindowCascade1->isEnabled());
        program->newSection();
        QVERIFY(!main()->WindowCascade1->isEnabled());
        program->fallIdle();
        QVERIFY(main()->WindowCascade1->isEnabled());
    }

    void copyFromTheReportBox() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        child->Memo1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), child->Memo1);
        child->Memo1->selectAll();
        main()->updateActions();
        main()->EditCopy1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), child->Memo1->toPlainText());
        main()->EditCut1->trigger();
        QCOMPARE(child->Memo1->toPlainText(), QString());
        main()->updateActions();
        main()->EditPaste1->trigger();
        QCOMPARE(child->Memo1->toPlainText(), QGuiApplication::clipboard()->text());
    }

    // A menu opened from the keyboard takes the focus to the menu bar; the edit commands still serve the report box
    // that had it.
    void editMenuFromTheKeyboardServesTheReportBox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("done");
        QTest::newRow("Alt+E, C copies") << int(Qt::Key_C) << "copied";
        QTest::newRow("Alt+E, T cuts") << int(Qt::Key_T) << "cut";
        QTest::newRow("Alt+E, P pastes") << int(Qt::Key_P) << "pasted";
    }

    void editMenuFromTheKeyboardServesTheReportBox() {
        QFETCH(int, key);
        QFETCH(QString, done);
        QGuiApplication::clipboard()->setText(QStringLiteral("из буфера"));
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QString report = child->Memo1->toPlainText();
        child->Memo1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), child->Memo1);
        if (done != u"pasted"_s)
            child->Memo1->selectAll();
        QTest::keyClick(child->Memo1, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("Edit1"));
        QVERIFY(QApplication::focusWidget() != child->Memo1);
        program->fallIdle();
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(key));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (done == u"copied"_s) {
            QCOMPARE(QGuiApplication::clipboard()->text(), report);
            QCOMPARE(child->Memo1->toPlainText(), report);
        } else if (done == u"cut"_s) {
            QCOMPARE(QGuiApplication::clipboard()->text(), report);
            QCOMPARE(child->Memo1->toPlainText(), QString());
        } else {
            QCOMPARE(child->Memo1->toPlainText(), QStringLiteral("из буфера") + report);
        }
    }

    // F10 takes the keyboard to the menu bar with its first menu highlighted but closed, as Alt does on Windows;
    // arrows then open it; F10 again gives the keyboard back to the box that had it.
    void f10ActivatesTheMenuBar() {
        TMDIChild* child = program->newSection();
        child->Memo1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), child->Memo1);
        QTest::keyClick(child->Memo1, Qt::Key_F10);
        QCOMPARE(QApplication::focusWidget(), main()->MainMenu1);
        QVERIFY(main()->MainMenu1->activeAction());
        QCOMPARE(main()->MainMenu1->activeAction()->menu()->objectName(), QStringLiteral("File1"));
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(main()->MainMenu1, Qt::Key_Right);
        QTest::keyClick(main()->MainMenu1, Qt::Key_Down);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("Edit1"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(main()->MainMenu1, Qt::Key_F10);
        QVERIFY(!main()->MainMenu1->activeAction());
        QTRY_COMPARE(QApplication::focusWidget(), child->Memo1);
    }

    void windowMenuListsAndActivatesSections() {
        program->newSection();
        program->newSection();
        QMenu* windows = menu(main(), "Window1");
        QVERIFY(windows);
        emit windows->aboutToShow();
        QStringList items;
        QAction* first = nullptr;
        for (QAction* a : windows->actions()) {
            if (a->isSeparator())
                continue;
            items << a->text() + (a->isChecked() ? u"*"_s : u""_s);
            if (a->text() == u"&1 Участок 1"_s)
                first = a;
        }
        QCOMPARE(items, (QStringList{u"&Cascade"_s, u"Tile &Horizontally"_s, u"Tile &Vertically"_s, u"&Minimize All"_s,
                                     u"&Arrange All"_s, u"Вид колена…"_s, u"&1 Участок 1"_s, u"&2 Участок 2*"_s}));
        QVERIFY(first);
        first->trigger();
        QCOMPARE(main()->activeSectionWindow()->windowTitle(), QStringLiteral("Участок 1"));
    }

    void menusHoldTheirItems_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "File1"
                              << "&File"
                              << "File related commands"
                              << QStringList{u"&New"_s,
                                             u"&Open"_s,
                                             u"&Close"_s,
                                             u"&Save"_s,
                                             u"Save &As..."_s,
                                             u"Печать шаблона…"_s,
                                             u"Экспорт шаблона в PDF…"_s,
                                             u"Экспорт в DXF…"_s,
                                             u"-"_s,
                                             u"E&xit"_s};
        QTest::newRow("Edit") << "Edit1"
                              << "&Edit" << u"Edit commands"_s << QStringList{u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s};
        QTest::newRow("Help") << "Help1"
                              << "&Help" << u"Help topics"_s
                              << QStringList{u"Раскрой"_s, u"О пользовании"_s, u"&About..."_s};
    }

    void menusHoldTheirItems() {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(QStringList, items);
        QMenu* m = ::menu(main(), qPrintable(menu));
        QVERIFY(m);
        QCOMPARE(m->title(), title);
        QCOMPARE(m->menuAction()->statusTip(), hint);
        QStringList texts;
        for (QAction* a : m->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, items);
    }

    void statusBarShowsTheLongHint() {
        const auto hover = [](QWidget* widget) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(widget, &enter);
        };
        hover(main()->Button1);
        QCOMPARE(main()->statusBar()->currentMessage(), QStringLiteral("Create a new file"));
        hover(main()->ToolBar2->findChild<QWidget*>(u"ToolButton4"_s));
        QCOMPARE(main()->statusBar()->currentMessage(),
                 QStringLiteral("Cuts the selection and puts it on the Clipboard"));
        QCOMPARE(main()->ToolBar2->findChild<QWidget*>(u"ToolButton4"_s)->toolTip(), QStringLiteral("Cut"));
        emit main()->MainMenu1->hovered(::menu(main(), "File1")->menuAction());
        QCOMPARE(main()->statusBar()->currentMessage(), QStringLiteral("File related commands"));
    }

    void toolBarButtonsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        const std::pair<const char*, int> rows[] = {
            {"Button1", 5},       {"ToolButton9", 289}, {"ToolButton1", 312},  {"ToolButton2", 335},
            {"ToolButton3", 358}, {"ToolButton4", 366}, {"ToolButton5", 389},  {"ToolButton6", 412},
            {"ToolButton7", 435}, {"ToolButton8", 443}, {"ToolButton10", 466}, {"ToolButton11", 489},
        };
        for (const auto& [name, left] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << left;
    }

    void toolBarButtonsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(int, left);
        auto* widget = main()->ToolBar2->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->x(), left);
        QCOMPARE(main()->ToolBar2->height(), 30);
    }

    void wideButtonOpensASection() {
        QTest::mouseClick(main()->Button1, Qt::LeftButton);
        QCOMPARE(captions(main()), QStringList{u"Участок 1"_s});
        QCOMPARE(main()->Button1->text(), QStringLiteral("--- Создать новый участок трубопровода ---"));
    }

    void openDialogCancelledMakesNoWindow() {
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList{u"All files (*.*)"_s});
            dialog->reject();
        });
        main()->FileOpen1->trigger();
        QVERIFY(main()->mdiArea()->subWindowList().isEmpty());
    }

    void openCaptionsTheWindowWithThePathAndNewCountsIt() {
        const QString path = QDir::temp().absoluteFilePath(QStringLiteral("segmentor-report.txt"));
        QTimer::singleShot(0, this, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        main()->FileOpen1->trigger();
        program->newSection();
        QCOMPARE(captions(main()), (QStringList{QDir::toNativeSeparators(path), u"Участок 2"_s}));
    }

    // The name typed in the open dialog is completed from the folder; confirming it with Enter while the completion
    // list shows opens the file and leaves no list behind to keep the keyboard.
    void openDialogLeavesNoCompletionBehind() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char* name : {"report-a.txt", "report-b.txt"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        bool listShown = false;
        QTimer::singleShot(0, this, [&folder, &listShown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const auto closeOnFailure = qScopeGuard([dialog] {
                if (dialog && dialog->isVisible())
                    dialog->reject();
            });
            QVERIFY(dialog);
            QApplication::setActiveWindow(dialog);
            dialog->setDirectory(folder.path());
            // The dialog reads the folder in the background; complete only once it has.
            auto* files = dialog->findChild<QFileSystemModel*>();
            QVERIFY(files);
            QTRY_COMPARE(files->rowCount(files->index(folder.path())), 2);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            QTRY_VERIFY(name->hasFocus());
            QTest::keyClicks(name, QStringLiteral("report-"));
            QTRY_VERIFY(QApplication::activePopupWidget());
            listShown = true;
            QTest::keyClicks(QApplication::activePopupWidget(), QStringLiteral("a.txt"));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            if (dialog->isVisible())
                QTest::keyClick(name, Qt::Key_Return);
        });
        main()->FileOpen1->trigger();
        QVERIFY(listShown);
        QCOMPARE(captions(main()), QStringList{QDir::toNativeSeparators(folder.filePath(u"report-a.txt"_s))});
        QVERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(QApplication::activeWindow(), main());
        QTest::keyClick(main(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(main()->sectionWindows().size(), 2);
    }

    void aboutBoxIsModal() {
        QTimer::singleShot(0, this, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("О программе"));
            box->close();
        });
        main()->HelpAbout1->trigger();
        QVERIFY(!AboutBox->isVisible());
    }

    void usageHint() {
        main()->N2->trigger();
        QCOMPARE(program->hints.size(), 1);
        const QStringList lines = program->hints.constFirst().split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("Все значения исходных данных можно выбрать"));
        QCOMPARE(lines[1], QStringLiteral("    из списков или ввести свои."));
        QCOMPARE(lines[2], QString(52, QLatin1Char('-')) + QStringLiteral("  "));
        QCOMPARE(lines[3], QStringLiteral("          Приложение может работать с флешки."));
        QCOMPARE(lines[5], QStringLiteral("      переносить его всегда с собой на флешке."));
        QVERIFY(!program->hints.constFirst().contains(QLatin1Char('\n')));
    }

    void cuttingLayoutItemShowsItsWindowWithoutFocus() {
        main()->N3->trigger();
        QVERIFY(Form2->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), Form2); // shown, it becomes active like any window
        // Already visible, behind the main window: it stays where it is and does not take the focus.
        main()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), main());
        const QPoint place = Form2->pos();
        main()->N3->trigger();
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), main());
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->pos(), place);
        Form2->hide();
    }

    void exitClosesEverythingWithoutAQuestion() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        program->newSection();
        main()->FileExit1->trigger();
        QVERIFY(!main()->isVisible());
        QVERIFY(program->errors.isEmpty());
        QVERIFY(program->hints.isEmpty());
        QTRY_VERIFY(main()->mdiArea()->subWindowList().isEmpty());
    }

    void errorsOfAnyEventReachTheErrorBox() {
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(QStringLiteral("abc"));
        QTest::keyClick(child->Button1, Qt::Key_Space);
        QCOMPARE(program->errors, QStringList{u"'abc' is not a valid integer value."_s});
        child->ComboBox1->setEditText(QStringLiteral("100"));
        QTest::keyClick(child->Button1, Qt::Key_Space);
        QCOMPARE(program->errors.size(), 1);
        QCOMPARE(reportLines(child).size(), 32);
    }

    void theBoxesAsTheUserSeesThem_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("error box") << "error" << int(QMessageBox::Critical) << "'abc' is not a valid integer value.";
        QTest::newRow("usage hint") << "hint" << int(QMessageBox::NoIcon)
                                    << QString(TMainForm::kUsageHint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    void theBoxesAsTheUserSeesThem() {
        QFETCH(QString, which);
        QFETCH(int, icon);
        QFETCH(QString, text);
        ServicesOverride shown;
        shown->showError = systemServices().showError;
        shown->showHint = systemServices().showHint;
        QStringList seen;
        QTimer::singleShot(0, this, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->windowTitle() << QString::number(box->icon()) << box->text()
                 << QString::number(box->buttons().size()) << box->buttons().constFirst()->text();
            box->accept();
        });
        if (which == u"error"_s) {
            TMDIChild* child = program->newSection();
            child->ComboBox1->setEditText(QStringLiteral("abc"));
            QTest::mouseClick(child->Button1, Qt::LeftButton);
        } else {
            main()->N2->trigger();
        }
        QCOMPARE(seen, (QStringList{u"Сегментор"_s, QString::number(icon), text, u"1"_s, u"OK"_s}));
    }

    void errorsOfOtherEventsReachTheErrorBoxToo() {
        FailingObject object;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&object, &event);
        QCOMPARE(program->errors, QStringList{u"Floating point overflow."_s});
    }
};

SEGMENTOR_UI_TEST_MAIN(TstMainWin)
#include "tst_mainwin.moc"
