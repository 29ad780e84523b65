#include "MAIN.h"

#include "About.h"
#include "CHILDWIN.h"
#include "Unit2.h"
#include "pictures.h"
#include "reportfiles.h"
#include "ui/version.h"
#include "widgets.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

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

// One row of the action table.
struct ActionSpec {
    QAction* TMainForm::*member;
    const char* name;
    const char* category;
    const char* caption;
    const char* hint; // "short|long": the tooltip, then the status bar text
    QKeySequence shortcut;
    int image; // index in the image list, -1 for none
};

void applyHint(QAction* action, const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void showUsageHint(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok);
    box.exec();
}

// The report box that has the focus, if any: the edit commands serve only the section windows' report boxes.
QPlainTextEdit* focusedReport() {
    auto* edit = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    for (QWidget* w = edit ? edit->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<TMDIChild*>(w))
            return edit;
    return nullptr;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), hintPresenter_(showUsageHint) {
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
    const ActionSpec table[] = {
        {&TMainForm::FileNew1, "FileNew1", "File", "&New", "New|Create a new file", QKeySequence(Qt::CTRL | Qt::Key_N),
         6},
        {&TMainForm::FileOpen1, "FileOpen1", "File", "&Open", "Open|Open a file", QKeySequence(Qt::CTRL | Qt::Key_O),
         7},
        {&TMainForm::FileClose1, "FileClose1", "File", "&Close", "Close|Close current file", {}, -1},
        {&TMainForm::FileSave1, "FileSave1", "File", "&Save", "Save|Save current file",
         QKeySequence(Qt::CTRL | Qt::Key_S), 8},
        {&TMainForm::FileSaveAs1,
         "FileSaveAs1",
         "File",
         "Save &As...",
         "Save As|Save current file with different name",
         {},
         -1},
        {&TMainForm::FileExit1, "FileExit1", "File", "E&xit", "Exit|Exit application", {}, -1},
        {&TMainForm::EditCut1, "EditCut1", "Edit", "Cu&t", "Cut|Cuts the selection and puts it on the Clipboard",
         QKeySequence(Qt::CTRL | Qt::Key_X), 0},
        {&TMainForm::EditCopy1, "EditCopy1", "Edit", "&Copy", "Copy|Copies the selection and puts it on the Clipboard",
         QKeySequence(Qt::CTRL | Qt::Key_C), 1},
        {&TMainForm::EditPaste1, "EditPaste1", "Edit", "&Paste", "Paste|Inserts Clipboard contents",
         QKeySequence(Qt::CTRL | Qt::Key_V), 2},
        {&TMainForm::WindowCascade1, "WindowCascade1", "Window", "&Cascade", "Cascade", {}, 17},
        {&TMainForm::WindowTileHorizontal1,
         "WindowTileHorizontal1",
         "Window",
         "Tile &Horizontally",
         "Tile Horizontally",
         {},
         15},
        {&TMainForm::WindowTileVertical1,
         "WindowTileVertical1",
         "Window",
         "Tile &Vertically",
         "Tile Vertically",
         {},
         16},
        {&TMainForm::WindowMinimizeAll1, "WindowMinimizeAll1", "Window", "&Minimize All", "Minimize All", {}, -1},
        {&TMainForm::WindowArrangeAll1, "WindowArrangeAll1", "Window", "&Arrange All", "Arrange All", {}, -1},
        {&TMainForm::HelpAbout1,
         "HelpAbout1",
         "Help",
         "&About...",
         "About|Displays program information, version number, and copyright",
         {},
         -1},
    };
    for (const ActionSpec& spec : table) {
        auto* action = new QAction(QString::fromLatin1(spec.caption), ActionList1);
        action->setObjectName(QLatin1String(spec.name));
        action->setProperty("category", QLatin1String(spec.category));
        action->setProperty("imageIndex", spec.image);
        applyHint(action, QString::fromLatin1(spec.hint));
        action->setShortcut(spec.shortcut);
        if (spec.image >= 0)
            action->setIcon(toolIcon(spec.image));
        this->*spec.member = action;
    }
    addActions(ActionList1->findChildren<QAction*>());

    connectHandler(FileNew1, &QAction::triggered, this, &TMainForm::FileNew1Execute);
    connectHandler(FileOpen1, &QAction::triggered, this, &TMainForm::FileOpen1Execute);
    connect(FileClose1, &QAction::triggered, mdiArea_, &QMdiArea::closeActiveSubWindow);
    connectHandler(FileExit1, &QAction::triggered, this, &TMainForm::FileExit1Execute);
    connect(EditCut1, &QAction::triggered, this, [this] { editFocusedReport([](QPlainTextEdit* e) { e->cut(); }); });
    connect(EditCopy1, &QAction::triggered, this, [this] { editFocusedReport([](QPlainTextEdit* e) { e->copy(); }); });
    connect(EditPaste1, &QAction::triggered, this,
            [this] { editFocusedReport([](QPlainTextEdit* e) { e->paste(); }); });
    connect(WindowCascade1, &QAction::triggered, this, &TMainForm::cascadeSubWindows);
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { tileSubWindows(Qt::Vertical); });
    connect(WindowTileVertical1, &QAction::triggered, this, [this] { tileSubWindows(Qt::Horizontal); });
    connect(WindowMinimizeAll1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* window : mdiArea_->subWindowList())
            window->showMinimized();
    });
    connectHandler(WindowArrangeAll1, &QAction::triggered, this, &TMainForm::arrangeIcons);
    connectHandler(HelpAbout1, &QAction::triggered, this, &TMainForm::HelpAbout1Execute);

    N3 = new QAction(QStringLiteral("Раскрой"), this);
    N3->setObjectName(QStringLiteral("N3"));
    connectHandler(N3, &QAction::triggered, this, &TMainForm::N3Click);
    N2 = new QAction(QStringLiteral("О пользовании"), this);
    N2->setObjectName(QStringLiteral("N2"));
    connectHandler(N2, &QAction::triggered, this, &TMainForm::N2Click);
}

void TMainForm::createMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto addMenu = [this](const char* name, const char* title, const char* hint) {
        QMenu* menu = MainMenu1->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setStatusTip(QString::fromLatin1(hint));
        return menu;
    };
    QMenu* file = addMenu("File1", "&File", "File related commands");
    file->addActions({FileNew1, FileOpen1, FileClose1, FileSave1, FileSaveAs1});
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    file->addAction(FileExit1);
    addMenu("Edit1", "&Edit", "Edit commands")->addActions({EditCut1, EditCopy1, EditPaste1});
    windowMenu_ = addMenu("Window1", "&Window", "Window related commands");
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::updateWindowMenu);
    updateWindowMenu();
    addMenu("Help1", "&Help", "Help topics")->addActions({N3, N2, HelpAbout1});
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

    auto addButton = [this](const char* name, QAction* action) {
        ToolBar2->addAction(action);
        QWidget* button = ToolBar2->widgetForAction(action);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(kToolButtonSize);
    };
    auto addSeparator = [this](const char* name) {
        QAction* separator = ToolBar2->addSeparator();
        separator->setObjectName(QLatin1String(name));
        ToolBar2->widgetForAction(separator)->setObjectName(QLatin1String(name));
        ToolBar2->widgetForAction(separator)->setFixedWidth(8);
    };
    addButton("ToolButton9", FileNew1);
    addButton("ToolButton1", FileOpen1);
    addButton("ToolButton2", FileSave1);
    addSeparator("ToolButton3");
    addButton("ToolButton4", EditCut1);
    addButton("ToolButton5", EditCopy1);
    addButton("ToolButton6", EditPaste1);
    addSeparator("ToolButton7");
    addButton("ToolButton8", WindowCascade1);
    addButton("ToolButton10", WindowTileHorizontal1);
    addButton("ToolButton11", WindowTileVertical1);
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
        child->Memo1->setPlainText(readReportFile(caption));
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

QFileDialog* TMainForm::openDialog() {
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(this);
        OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setFileMode(QFileDialog::AnyFile);
        OpenDialog->setNameFilter(QStringLiteral("All files (*.*)"));
        OpenDialog->setOption(QFileDialog::ReadOnly, false);
    }
    return OpenDialog;
}

void TMainForm::FileOpen1Execute() {
    QFileDialog* dialog = openDialog();
    if (!lastOpened_.isEmpty())
        dialog->selectFile(lastOpened_);
    if (!runFileDialog(dialog))
        return;
    lastOpened_ = QFileInfo(dialog->selectedFiles().constFirst()).absoluteFilePath();
    OpenSectionWindow(QDir::toNativeSeparators(lastOpened_));
}

void TMainForm::FileExit1Execute() {
    close();
}

void TMainForm::HelpAbout1Execute() {
    AboutBox->exec();
}

void TMainForm::N2Click() {
    hintPresenter_(kUsageHint);
}

void TMainForm::N3Click() {
    // A hidden window comes up active, as any window being shown; a visible one is left where it is, unfocused.
    if (Form2->isVisible())
        return;
    Form2->show();
    Form2->activateWindow();
}

void TMainForm::setHintPresenter(MessagePresenter presenter) {
    hintPresenter_ = presenter ? std::move(presenter) : MessagePresenter(showUsageHint);
}

void TMainForm::updateActions() {
    const bool hasSection = !mdiArea_->subWindowList().isEmpty();
    FileClose1->setEnabled(mdiArea_->activeSubWindow() != nullptr);
    FileSave1->setEnabled(false);
    FileSaveAs1->setEnabled(false);
    for (QAction* action :
         {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1, WindowMinimizeAll1, WindowArrangeAll1})
        action->setEnabled(hasSection);
    QPlainTextEdit* report = focusedReport();
    const bool hasSelection = report && report->textCursor().hasSelection();
    EditCut1->setEnabled(hasSelection && !report->isReadOnly());
    EditCopy1->setEnabled(hasSelection);
    EditPaste1->setEnabled(report && clipboardHasText_ && !report->isReadOnly());
}

void TMainForm::editFocusedReport(void (*edit)(QPlainTextEdit*)) {
    if (QPlainTextEdit* report = focusedReport())
        edit(report);
}

void TMainForm::updateWindowMenu() {
    windowMenu_->clear();
    windowMenu_->addActions(
        {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1, WindowMinimizeAll1, WindowArrangeAll1});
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
