// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "application.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace segmentor::ui {

class TMDIChild;

// The main window: the multiple-document frame that holds the section windows, with its menu, tool bar, status bar
// and actions. Its title carries the active section window's caption while that window is maximized.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The one way a section window comes into being: created maximized and active, captioned `caption`.
    TMDIChild* OpenSectionWindow(const QString& caption);

    QMdiArea* mdiArea() const { return mdiArea_; }
    TMDIChild* activeSectionWindow() const;
    QList<TMDIChild*> sectionWindows() const;

    // The usage hint: six lines separated by a lone carriage return.
    static const QString kUsageHint;
    static constexpr QSize kRestoredSize{635, 672};

    QToolBar* ToolBar2;
    QPushButton* Button1; // the wide "new section" button of the tool bar
    QLabel* Label1;       // version text, never visible
    QLabel* Label2;       // release date, never visible
    QMenuBar* MainMenu1;
    QObject* ActionList1; // owns the actions below

    QAction* FileNew1;
    QAction* FileOpen1;
    QAction* FileClose1;
    QAction* FileSave1;
    QAction* FileSaveAs1;
    QAction* FilePrintTemplate1; // the template at 1:1 on the printer
    QAction* FileExportPdf1;     // ... as a PDF file
    QAction* FileExportDxf1;     // the drawing as a DXF file, or in another format of the output library
    QAction* FileExit1;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* WindowCascade1;
    QAction* WindowTileHorizontal1;
    QAction* WindowTileVertical1;
    QAction* WindowMinimizeAll1;
    QAction* WindowArrangeAll1;
    QAction* WindowElbowView1; // the active section's elbow from the side
    QAction* HelpAbout1;
    QAction* N2; // "О пользовании": the usage hint
    QAction* N3; // "Раскрой": the cutting-layout window

public slots:
    void FileNew1Execute();
    void FileOpen1Execute();
    void FilePrintTemplate1Execute();
    void FileExportPdf1Execute();
    void FileExportDxf1Execute();
    void FileExit1Execute();
    void HelpAbout1Execute();
    void N2Click();
    void N3Click();
    void WindowElbowView1Execute();
    // The commands of the other actions.
    void closeActiveSection();
    void cutFromReport();
    void copyFromReport();
    void pasteIntoReport();
    void cascadeSubWindows();
    void tileHorizontally();
    void tileVertically();
    void minimizeAll();
    void arrangeIcons();
    // Brings every action's enabled state up to date; runs whenever the event loop falls idle.
    void updateActions();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    QLabel* makeHiddenLabel(const char* name, const QString& text, QPoint at);
    void updateWindowMenu();
    void updateTitle();
    void watchSectionWindow(QMdiSubWindow* window);
    QFileDialog* ensureOpenDialog(); // OpenDialog, made at its first use
    void createWindowKeys();
    void toggleMenuBarKeyboard();
    void shareMaximizedState(QMdiSubWindow* window);
    void restoreMinimized(QMdiSubWindow* window);
    QList<QMdiSubWindow*> shownSubWindows(QMdiArea::WindowOrder order) const;
    void tileSubWindows(Qt::Orientation stacking);
    void editFocusedReport(void (*edit)(QPlainTextEdit*));
    // Runs a template command on the active section window and shows in the status bar what it did.
    void runTemplateCommand(QString (*command)(TMDIChild& section));

    QMdiArea* mdiArea_;
    QMenu* windowMenu_;
    QList<QAction*> windowActions_; // the actions that the Window menu lists above the section windows
    QPointer<QFileDialog> OpenDialog;
    QString lastOpened_;                 // the path chosen in the open dialog the previous time
    QPointer<QMdiSubWindow> lastActive_; // the section window active before the current one
    bool arranging_ = false;             // a Window command is setting the windows' states
    bool clipboardHasText_ = false;
};

extern TMainForm* MainForm;

} // namespace segmentor::ui
