// SPDX-License-Identifier: GPL-3.0-or-later
#include "MAIN.h"

#include "About.h"
#include "CHILDWIN.h"
#include "Unit2.h"
#include "actiontable.h"
#include "pictures.h"
#include "reportfiles.h"
#include "segmentor/version.h"
#include "services.h"
#include "templatecommands.h"
#include "toolpictures.h"
#include "widgets.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <optional>
#include <span>

namespace segmentor::ui {

TMainForm* MainForm = nullptr;

const QString TMainForm::kUsageHint = QStringLiteral("Все значения исходных данных можно выбрать\r"
                                                     "    из списков или ввести свои.\r"
                                                     "----------------------------------------------------  \r"
                                                     "          Приложение может работать с флешки.\r"
                                                     "Если Вы используете в работе разные машины, то лучше\r"
                                                     "      переносить его всегда с собой на флешке.");

namespace {

constexpr int kToolBarHeight = 30;
constexpr int kStatusBarHeight = 19;
constexpr int kFirstItemIndent = 5;
constexpr QSize kToolButtonSize{23, 22};

// The menus of the menu bar, left to right.
enum class Menu { File, Edit, Window, Help };

// When an action is enabled; updateActions brings every state but Always up to date.
enum class Enabled {
    Always,
    Never,
    ActiveSection,     // a section window is active
    AnySection,        // a section window is open
    Selection,         // the focused report box has a selection
    EditableSelection, // ... and can be edited
    CanPaste,          // the focused report box can be edited and the clipboard holds text
};

// Where an action stands: in its menu (MenuPlace) and as a button of that name on the tool bar (after a separator of
// that name, if any). Both lists keep the order of the table.
struct ToolPlace {
    const char* button = nullptr;
    const char* separatorBefore = nullptr;
};

// One row of the action table: the action of that member and object name, in the action list under its category
// (nullptr: an item of the main window's own), with its caption, shortcut, hint ("short|long": the tooltip, then the
// status bar text; nullptr for none) and picture, the handler that its triggering runs, when it is enabled and its
// places.
struct ActionSpec {
    QAction* TMainForm::*member;
    const char* name;
    const char* category;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
    std::optional<ToolPicture> picture;
    void (TMainForm::*handler)();
    Enabled enabled;
    MenuPlace<Menu> menu;
    ToolPlace tool;
};

// The actions in the order of the action list, the menus and the tool bar.
std::span<const ActionSpec> actionTable() {
    using Main = TMainForm;
    using enum Menu;
    using enum Enabled;
    using enum ToolPicture;
    constexpr auto kCtrl = Qt::CTRL;
    // clang-format off
    static const ActionSpec table[] = {
    //   member                        object name              category  caption               shortcut
    //       hint
    //       picture         handler                    enabled            menu          tool bar
        {&Main::FileNew1,              "FileNew1",              "File",   "&New",               kCtrl | Qt::Key_N,
            "New|Create a new file",
            New,            &Main::FileNew1Execute,    Always,            {File},       {"ToolButton9"}},
        {&Main::FileOpen1,             "FileOpen1",             "File",   "&Open",              kCtrl | Qt::Key_O,
            "Open|Open a file",
            Open,           &Main::FileOpen1Execute,   Always,            {File},       {"ToolButton1"}},
        {&Main::FileClose1,            "FileClose1",            "File",   "&Close",             {},
            "Close|Close current file",
            {},             &Main::closeActiveSection, ActiveSection,     {File},       {}},
        {&Main::FileSave1,             "FileSave1",             "File",   "&Save",              kCtrl | Qt::Key_S,
            "Save|Save current file",
            Save,           nullptr,                   Never,             {File},       {"ToolButton2"}},
        {&Main::FileSaveAs1,           "FileSaveAs1",           "File",   "Save &As...",        {},
            "Save As|Save current file with different name",
            {},             nullptr,                   Never,             {File},       {}},
        {&Main::FilePrintTemplate1,    "FilePrintTemplate1",    "File",   "Печать шаблона…",    kCtrl | Qt::Key_P,
            "Печать шаблона|Напечатать шаблон в масштабе 1:1 на листах с нахлестом",
            {},             &Main::FilePrintTemplate1Execute, ActiveSection, {File},    {}},
        {&Main::FileExportPdf1,        "FileExportPdf1",        "File",   "Экспорт шаблона в PDF…", {},
            "Экспорт шаблона в PDF|Сохранить шаблон в масштабе 1:1 в файле PDF",
            {},             &Main::FileExportPdf1Execute, ActiveSection,  {File},       {}},
        {&Main::FileExportDxf1,        "FileExportDxf1",        "File",   "Экспорт в DXF…",     {},
            "Экспорт в DXF|Сохранить чертеж шаблона в файле DXF или в другом формате чертежей",
            {},             &Main::FileExportDxf1Execute, ActiveSection,  {File},       {}},
        {&Main::FileExit1,             "FileExit1",             "File",   "E&xit",              {},
            "Exit|Exit application",
            {},             &Main::FileExit1Execute,   Always,            {File, "N1"}, {}},
        {&Main::EditCut1,              "EditCut1",              "Edit",   "Cu&t",               kCtrl | Qt::Key_X,
            "Cut|Cuts the selection and puts it on the Clipboard",
            Cut,            &Main::cutFromReport,      EditableSelection, {Edit},       {"ToolButton4", "ToolButton3"}},
        {&Main::EditCopy1,             "EditCopy1",             "Edit",   "&Copy",              kCtrl | Qt::Key_C,
            "Copy|Copies the selection and puts it on the Clipboard",
            Copy,           &Main::copyFromReport,     Selection,         {Edit},       {"ToolButton5"}},
        {&Main::EditPaste1,            "EditPaste1",            "Edit",   "&Paste",             kCtrl | Qt::Key_V,
            "Paste|Inserts Clipboard contents",
            Paste,          &Main::pasteIntoReport,    CanPaste,          {Edit},       {"ToolButton6"}},
        {&Main::WindowCascade1,        "WindowCascade1",        "Window", "&Cascade",           {},
            "Cascade",
            Cascade,        &Main::cascadeSubWindows,  AnySection,        {Window},     {"ToolButton8", "ToolButton7"}},
        {&Main::WindowTileHorizontal1, "WindowTileHorizontal1", "Window", "Tile &Horizontally", {},
            "Tile Horizontally",
            TileHorizontal, &Main::tileHorizontally,   AnySection,        {Window},     {"ToolButton10"}},
        {&Main::WindowTileVertical1,   "WindowTileVertical1",   "Window", "Tile &Vertically",   {},
            "Tile Vertically",
            TileVertical,   &Main::tileVertically,     AnySection,        {Window},     {"ToolButton11"}},
        {&Main::WindowMinimizeAll1,    "WindowMinimizeAll1",    "Window", "&Minimize All",      {},
            "Minimize All",
            {},             &Main::minimizeAll,        AnySection,        {Window},     {}},
        {&Main::WindowArrangeAll1,     "WindowArrangeAll1",     "Window", "&Arrange All",       {},
            "Arrange All",
            {},             &Main::arrangeIcons,       AnySection,        {Window},     {}},
        {&Main::WindowElbowView1,      "WindowElbowView1",      "Window", "Вид колена…",        kCtrl | Qt::Key_B,
            "Вид колена|Показать колено участка сбоку в масштабе, с размерами",
            {},             &Main::WindowElbowView1Execute, ActiveSection, {Window},     {}},
        {&Main::N3,                    "N3",                    nullptr,  "Раскрой",            {},
            nullptr,
            {},             &Main::N3Click,            Always,            {Help},       {}},
        {&Main::N2,                    "N2",                    nullptr,  "О пользовании",      {},
            nullptr,
            {},             &Main::N2Click,            Always,            {Help},       {}},
        {&Main::HelpAbout1,            "HelpAbout1",            "Help",   "&About...",          {},
            "About|Displays program information, version number, and copyright",
            {},             &Main::HelpAbout1Execute,  Always,            {Help},       {}},
    };
    // clang-format on
    return table;
}

// The menus of the menu bar: object name, title and the hint the status bar shows for them.
struct MenuSpec {
    Menu menu;
    const char* name;
    const char* title;
    const char* hint;
};

// clang-format off
const MenuSpec kMenus[] = {
    {Menu::File,   "File1",   "&File",   "File related commands"},
    {Menu::Edit,   "Edit1",   "&Edit",   "Edit commands"},
    {Menu::Window, "Window1", "&Window", "Window related commands"},
    {Menu::Help,   "Help1",   "&Help",   "Help topics"},
};
// clang-format on

// The report box that the edit commands serve: the active section window's, while it has the focus or when it had
// it last before the menu bar took it (a menu opened from the keyboard takes the focus to the menu bar).
QPlainTextEdit* reportOf(const TMDIChild* active) {
    return active && active->focusWidget() == active->Memo1 ? active->Memo1 : nullptr;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kAppTitle);
    setWindowIcon(programIcon());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("ClientArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The maximized state is shared by the section windows, as in the platform's multiple-document frame: the one
    // activated after a maximized one is maximized too, and the earlier one stays maximized behind it (Qt's own
    // rule would restore it).
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdiArea_);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    Label1 = makeHiddenLabel("Label1", QStringLiteral(" V_") + QString::fromUtf8(version::kVersion), {392, 80});
    Label2 = makeHiddenLabel("Label2", QString::fromUtf8(version::kReleaseDate), {392, 112});

    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::shareMaximizedState);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::updateTitle);
    createWindowKeys();
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto readClipboard = [this, clipboard] { clipboardHasText_ = !clipboard->text().isEmpty(); };
    connect(clipboard, &QClipboard::dataChanged, this, readClipboard);
    readClipboard();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::updateActions);

    resize(kRestoredSize);
    centreOnScreen(this);
    updateActions();
}

// The version and date labels are never shown, only read: they are not measured, which would load their font.
QLabel* TMainForm::makeHiddenLabel(const char* name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setFont(uiFont(16));
    label->move(at);
    label->hide();
    return label;
}

TMainForm::~TMainForm() {
    // The section windows go down with the frame; their signals must no longer reach this half-destroyed window.
    mdiArea_->disconnect(this);
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        window->disconnect(this);
}

void TMainForm::createActions() {
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    for (const ActionSpec& spec : actionTable()) {
        QAction* action =
            makeTableAction(spec.category ? ActionList1 : this, spec.name, spec.caption, spec.shortcut, spec.hint);
        if (spec.category) {
            action->setProperty("category", QLatin1String(spec.category));
            action->setProperty("imageIndex", spec.picture ? toolPictureFile(*spec.picture).imageIndex : -1);
        }
        if (spec.picture)
            action->setIcon(toolIcon(*spec.picture));
        if (spec.handler)
            connectHandler(action, &QAction::triggered, this, spec.handler);
        this->*spec.member = action;
    }
    addActions(ActionList1->findChildren<QAction*>());
}

void TMainForm::createMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuSpec& spec : kMenus) {
        QMenu* menu = MainMenu1->addMenu(QString::fromLatin1(spec.title));
        menu->setObjectName(QLatin1String(spec.name));
        menu->menuAction()->setStatusTip(QString::fromLatin1(spec.hint));
        for (const ActionSpec& action : actionTable()) {
            if (action.menu.menu != spec.menu)
                continue;
            if (spec.menu == Menu::Window) {
                windowActions_ << this->*action.member;
                continue;
            }
            addToMenu(menu, this->*action.member, action.menu.separatorBefore);
        }
        if (spec.menu == Menu::Window) {
            windowMenu_ = menu;
            connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::updateWindowMenu);
            updateWindowMenu();
        }
    }
    // The status bar shows the long hint of a highlighted top-level menu as well.
    connect(MainMenu1, &QMenuBar::hovered, this,
            [this](QAction* action) { statusBar()->showMessage(action ? action->statusTip() : QString()); });
}

void TMainForm::createToolBar() {
    ToolBar2 = addToolBar(QStringLiteral("ToolBar2"));
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize({16, 16});
    ToolBar2->setFixedHeight(kToolBarHeight);
    ToolBar2->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar2->layout()->setSpacing(0);
    // The first item stands 5 pixels in: what the style's own margin leaves of that is a blank spacer.
    const int styleMargin = ToolBar2->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, ToolBar2) +
                            ToolBar2->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, ToolBar2);
    auto* indent = new QWidget;
    indent->setFixedWidth(std::max(0, kFirstItemIndent - styleMargin));
    ToolBar2->addWidget(indent);

    Button1 = new QPushButton(QStringLiteral("--- Создать новый участок трубопровода ---"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(284, 22);
    Button1->setFont(uiFont(11, true));
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setToolTip(FileNew1->toolTip());
    Button1->setStatusTip(FileNew1->statusTip());
    Button1->setFocusPolicy(Qt::NoFocus);
    connect(Button1, &QPushButton::clicked, FileNew1, &QAction::trigger);
    ToolBar2->addWidget(Button1);

    for (const ActionSpec& spec : actionTable()) {
        if (!spec.tool.button)
            continue;
        if (spec.tool.separatorBefore) {
            QAction* separator = ToolBar2->addSeparator();
            separator->setObjectName(QLatin1String(spec.tool.separatorBefore));
            QWidget* line = ToolBar2->widgetForAction(separator);
            line->setObjectName(QLatin1String(spec.tool.separatorBefore));
            line->setFixedWidth(8);
        }
        QAction* action = this->*spec.member;
        ToolBar2->addAction(action);
        QWidget* button = ToolBar2->widgetForAction(action);
        button->setObjectName(QLatin1String(spec.tool.button));
        button->setFixedSize(kToolButtonSize);
    }
}

void TMainForm::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(true);
}

// The keys that the platform's multiple-document frame gives its child windows: Ctrl+F4 closes the active one,
// Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous one. Where the platform binds one of them already (the
// section window's own Close), it is left to it, so that no key is bound twice.
void TMainForm::createWindowKeys() {
    const QList<QKeySequence> taken = QKeySequence::keyBindings(QKeySequence::Close);
    auto bind = [this, &taken](QKeySequence key, void (QMdiArea::*command)()) {
        if (taken.contains(key))
            return;
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, mdiArea_, command);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_F4), &QMdiArea::closeActiveSubWindow);
    bind(QKeySequence(Qt::CTRL | Qt::Key_F6), &QMdiArea::activateNextSubWindow);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), &QMdiArea::activatePreviousSubWindow);
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, &TMainForm::toggleMenuBarKeyboard);
}

// F10 takes the keyboard to the menu bar, its first menu highlighted and closed, as Alt alone does; again, it gives the
// keyboard back. Qt offers no call for that state: it is the one that Escape leaves in a menu that the bar opened.
void TMainForm::toggleMenuBarKeyboard() {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    if (MainMenu1->activeAction()) {
        QCoreApplication::sendEvent(MainMenu1, &escape);
        return;
    }
    MainMenu1->setActiveAction(MainMenu1->actions().constFirst());
    if (QWidget* menu = QApplication::activePopupWidget())
        QCoreApplication::sendEvent(menu, &escape);
}

void TMainForm::shareMaximizedState(QMdiSubWindow* window) {
    // An arrangement sets every state itself, and a window activated by its own minimizing stays minimized.
    const bool shared = !arranging_ && window && !window->isMinimized() && lastActive_ && lastActive_ != window &&
                        lastActive_->isMaximized();
    if (shared && !window->isMaximized())
        window->showMaximized();
    lastActive_ = window;
}

void TMainForm::restoreMinimized(QMdiSubWindow* window) {
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    const bool othersMaximized = std::any_of(windows.begin(), windows.end(), [window](const QMdiSubWindow* other) {
        return other != window && other->isMaximized();
    });
    if (othersMaximized)
        window->showMaximized();
    else
        window->showNormal();
}

TMDIChild* TMainForm::OpenSectionWindow(const QString& caption) {
    auto* child = new TMDIChild;
    QMdiSubWindow* window = mdiArea_->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(programIcon());
    child->setWindowTitle(caption);
    watchSectionWindow(window);
    window->resize(TMDIChild::kDesignedSize);
    window->showMaximized();
    mdiArea_->setActiveSubWindow(window);
    updateTitle();
    // A file of that name fills the report box; an error leaves the window open with its designed text.
    if (nameExists(caption))
        showReportText(child->Memo1, readReportFile(caption));
    return child;
}

void TMainForm::watchSectionWindow(QMdiSubWindow* window) {
    connect(window, &QMdiSubWindow::windowStateChanged, this, &TMainForm::updateTitle);
    connect(window, &QMdiSubWindow::windowTitleChanged, this, &TMainForm::updateTitle);
    connect(window, &QObject::destroyed, this, &TMainForm::updateTitle, Qt::QueuedConnection);
}

TMDIChild* TMainForm::activeSectionWindow() const {
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    return window ? qobject_cast<TMDIChild*>(window->widget()) : nullptr;
}

QList<TMDIChild*> TMainForm::sectionWindows() const {
    QList<TMDIChild*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* child = qobject_cast<TMDIChild*>(window->widget()))
            windows << child;
    return windows;
}

void TMainForm::updateTitle() {
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    QString title = kAppTitle;
    if (window && window->isMaximized() && window->widget())
        title += QStringLiteral(" - [%1]").arg(window->widget()->windowTitle());
    if (windowTitle() != title)
        setWindowTitle(title);
}

void TMainForm::FileNew1Execute() {
    OpenSectionWindow(QStringLiteral("Участок ") + QString::number(mdiArea_->subWindowList().size() + 1));
}

QFileDialog* TMainForm::ensureOpenDialog() {
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(this);
        OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setFileMode(QFileDialog::AnyFile);
        OpenDialog->setNameFilter(QStringLiteral("All files (*.*)"));
        OpenDialog->setOption(QFileDialog::ReadOnly, false);
        setDefaultCaption(OpenDialog);
    }
    return OpenDialog;
}

void TMainForm::FileOpen1Execute() {
    QFileDialog* dialog = ensureOpenDialog();
    if (!lastOpened_.isEmpty())
        dialog->selectFile(lastOpened_);
    if (!runFileDialog(dialog))
        return;
    lastOpened_ = QFileInfo(dialog->selectedFiles().constFirst()).absoluteFilePath();
    OpenSectionWindow(QDir::toNativeSeparators(lastOpened_));
}

void TMainForm::FilePrintTemplate1Execute() {
    runTemplateCommand(printTemplate);
}

void TMainForm::FileExportPdf1Execute() {
    runTemplateCommand(exportTemplatePdf);
}

void TMainForm::FileExportDxf1Execute() {
    runTemplateCommand(exportTemplateDrawing);
}

void TMainForm::runTemplateCommand(QString (*command)(TMDIChild& section)) {
    TMDIChild* section = activeSectionWindow();
    if (!section)
        return;
    if (const QString done = command(*section); !done.isEmpty())
        statusBar()->showMessage(done);
}

void TMainForm::WindowElbowView1Execute() {
    if (TMDIChild* section = activeSectionWindow())
        section->showElbowView();
}

void TMainForm::FileExit1Execute() {
    close();
}

void TMainForm::HelpAbout1Execute() {
    AboutBox->exec();
}

void TMainForm::N2Click() {
    services().showHint(kUsageHint);
}

void TMainForm::N3Click() {
    // A hidden window comes up active, as any window being shown; a visible one is left where it is, unfocused.
    if (Form2->isVisible())
        return;
    Form2->show();
    Form2->activateWindow();
}

void TMainForm::updateActions() {
    QPlainTextEdit* report = reportOf(activeSectionWindow());
    const bool hasSelection = report && report->textCursor().hasSelection();
    const bool editable = report && !report->isReadOnly();
    for (const ActionSpec& spec : actionTable()) {
        bool enabled = true;
        switch (spec.enabled) {
        case Enabled::Always:
            continue;
        case Enabled::Never:
            enabled = false;
            break;
        case Enabled::ActiveSection:
            enabled = mdiArea_->activeSubWindow() != nullptr;
            break;
        case Enabled::AnySection:
            enabled = !mdiArea_->subWindowList().isEmpty();
            break;
        case Enabled::Selection:
            enabled = hasSelection;
            break;
        case Enabled::EditableSelection:
            enabled = hasSelection && editable;
            break;
        case Enabled::CanPaste:
            enabled = editable && clipboardHasText_;
            break;
        }
        (this->*spec.member)->setEnabled(enabled);
    }
}

void TMainForm::closeActiveSection() {
    mdiArea_->closeActiveSubWindow();
}

void TMainForm::cutFromReport() {
    editFocusedReport([](QPlainTextEdit* e) { e->cut(); });
}

void TMainForm::copyFromReport() {
    editFocusedReport([](QPlainTextEdit* e) { e->copy(); });
}

void TMainForm::pasteIntoReport() {
    editFocusedReport([](QPlainTextEdit* e) { e->paste(); });
}

void TMainForm::tileHorizontally() {
    tileSubWindows(Qt::Vertical);
}

void TMainForm::tileVertically() {
    tileSubWindows(Qt::Horizontal);
}

void TMainForm::minimizeAll() {
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        window->showMinimized();
}

void TMainForm::editFocusedReport(void (*edit)(QPlainTextEdit*)) {
    if (QPlainTextEdit* report = reportOf(activeSectionWindow()))
        edit(report);
}

void TMainForm::updateWindowMenu() {
    windowMenu_->clear();
    windowMenu_->addActions(windowActions_);
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowMenu_->addSeparator();
    auto* group = new QActionGroup(windowMenu_);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        const QString caption = window->widget() ? window->widget()->windowTitle() : window->windowTitle();
        QAction* item = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
        item->setActionGroup(group);
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window)
                return;
            if (window->isMinimized())
                restoreMinimized(window);
            mdiArea_->setActiveSubWindow(window);
        });
    }
}

// The section windows that are not minimized: the ones an arrangement places.
QList<QMdiSubWindow*> TMainForm::shownSubWindows(QMdiArea::WindowOrder order) const {
    QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(order);
    windows.removeIf([](const QMdiSubWindow* window) { return window->isMinimized(); });
    return windows;
}

void TMainForm::tileSubWindows(Qt::Orientation stacking) {
    const QScopedValueRollback arranging(arranging_, true);
    const QList<QMdiSubWindow*> windows = shownSubWindows(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        if (stacking == Qt::Vertical) {
            const int top = area.height() * i / count;
            windows[i]->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            windows[i]->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

void TMainForm::cascadeSubWindows() {
    const QScopedValueRollback arranging(arranging_, true);
    QList<QMdiSubWindow*> windows = shownSubWindows(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The active window goes last, so that it ends in front with every title bar above it showing.
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (windows.removeOne(active))
        windows << active;
    for (QMdiSubWindow* window : windows)
        window->showNormal();
    // One step is a title bar with its frame: where the window's content starts.
    const int step = std::max(1, windows.constFirst()->widget()->geometry().top());
    const QRect area = mdiArea_->viewport()->rect();
    const QSize least = area.size() / 2;
    const int fitting =
        std::max(0, std::min((area.width() - least.width()) / step, (area.height() - least.height()) / step));
    const int used = int(std::min<qsizetype>(windows.size() - 1, fitting));
    const QSize size(std::min(TMDIChild::kDesignedSize.width(), area.width() - used * step),
                     std::min(TMDIChild::kDesignedSize.height(), area.height() - used * step));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int offset = int(i % (fitting + 1)) * step;
        windows[i]->setGeometry(QRect(QPoint(offset, offset), size));
        windows[i]->raise();
    }
    if (active)
        mdiArea_->setActiveSubWindow(active);
}

void TMainForm::arrangeIcons() {
    const QRect area = mdiArea_->viewport()->rect();
    int left = 0;
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (left > 0 && left + size.width() > area.width()) {
            left = 0;
            bottom -= size.height();
        }
        window->move(left, bottom - size.height());
        left += size.width();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Section windows close without any question about their reports.
    mdiArea_->closeAllSubWindows();
    event->accept();
}

} // namespace segmentor::ui
