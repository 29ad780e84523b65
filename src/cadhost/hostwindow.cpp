// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostwindow.h"

#include "drawing.h"
#include "drawingview.h"
#include "dxf.h"
#include "vertextable.h"

#include "print/document.h"
#include "segmentor/version.h"
#include "ui/actiontable.h"
#include "ui/folders.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <span>

namespace segmentor::cadhost {

namespace {

const QString kTitle = QStringLiteral("%1 CAD").arg(QString::fromUtf8(kProgramTitle));
const QString kGeometryKey = QStringLiteral("window/geometry");
constexpr QSize kUsualSize(1200, 760);
// Room between the window and the edges of the free area for the window manager's frame.
constexpr int kFrameRoom = 8;

// The host's own settings: where its window was left.
QSettings hostSettings() {
    return QSettings(QStringLiteral("segmentor"), QStringLiteral("segmentor-cad"));
}

QString askSavePathInDialog(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить чертёж в формате DXF"), proposed,
                       QStringLiteral("Чертежи DXF (*.dxf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString askPdfPathInDialog(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, QStringLiteral("Экспорт чертежа в PDF"), proposed, QStringLiteral("Файлы PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool askPrinterInDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать чертежа в масштабе 1:1"));
    return dialog.exec() == QDialog::Accepted;
}

// What is printed of a drawing: its polylines with their marking lines, and its name on the first page.
print::Document printedDrawing(const Drawing& drawing) {
    return {print::markedDrawing(drawing.polylines(), QLocale()),
            {drawing.name().toStdString(), "Масштаб 1:1. Высоты в мм, от нижней точки каждой полилинии."},
            {}};
}

QString printFailure(const print::PrintError& error) {
    if (error.reason() == print::PrintError::Reason::TooManyPages)
        return QStringLiteral("Чертёж слишком велик для печати в масштабе 1:1: ему нужно больше %1 страниц.")
            .arg(print::kMaxPages);
    return QStringLiteral("Чертёж нельзя напечатать в масштабе 1:1: он выходит за пределы любого листа.");
}

// The error box's text for an error that a handler raised: the print library's reasons worded for the user; every
// other error of the host is worded where it is raised.
QString errorText(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const print::PrintError*>(&error))
        return printFailure(*failure);
    return QString::fromUtf8(error.what());
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, kTitle, message);
}

HostWindow::QuitAnswer askSaveChangesInBox(QWidget* parent, const QStringList& drawings) {
    const QString names = QStringLiteral("«%1»").arg(drawings.join(QStringLiteral("», «")));
    QMessageBox box(QMessageBox::Question, kTitle,
                    drawings.size() == 1 ? QStringLiteral("Сохранить изменения в чертеже %1?").arg(names)
                                         : QStringLiteral("Сохранить изменения в чертежах %1?").arg(names),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(QStringLiteral("Если не сохранить, изменения будут потеряны."));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return HostWindow::QuitAnswer::Save;
    case QMessageBox::Discard:
        return HostWindow::QuitAnswer::Discard;
    default:
        return HostWindow::QuitAnswer::Cancel;
    }
}

// The menus of the menu bar, left to right, with their titles.
enum class Menu { File, Edit, View };

struct MenuSpec {
    Menu menu;
    const char* title;
};

const MenuSpec kMenus[] = {{Menu::File, "&Файл"}, {Menu::Edit, "&Правка"}, {Menu::View, "&Вид"}};

// When an action is enabled; refreshActions brings every state but Always up to date.
enum class Enabled {
    Always,
    DrawingOpen,    // a drawing is active
    VerticesListed, // the vertex table lists vertices
};

} // namespace

// The action of that member and object name, with its caption and shortcut, the handler that its triggering runs,
// when it is enabled and its place in the menus: the columns of the main window's table that the host has (it has no
// action list, hints, tool pictures or tool bar).
struct HostWindow::ActionSpec {
    QAction* HostWindow::*member;
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    void (HostWindow::*handler)();
    Enabled enabled;
    ui::MenuPlace<Menu> menu;
};

// The actions in the order of the menus.
std::span<const HostWindow::ActionSpec> HostWindow::actionTable() {
    using Host = HostWindow;
    using enum Menu;
    using enum Enabled;
    // clang-format off
    static const ActionSpec table[] = {
    //   member             object name          caption                         shortcut
    //       handler                              enabled         menu
        {&Host::new_,       "newDrawing",        "&Новый чертёж",                QKeySequence::New,
            &Host::newDrawing,                    Always,         {File}},
        // The one way to save, so it takes the save key (the standard save-as key is missing on plain X11).
        {&Host::save_,      "saveDxf",           "Сохранить как &DXF…",          Qt::CTRL | Qt::Key_S,
            &Host::run<&Host::saveActiveAs>,      DrawingOpen,    {File}},
        {&Host::open_,      "openInDxfProgram",  "&Открыть в программе для DXF", {},
            &Host::openActiveInDxfProgram,        DrawingOpen,    {File}},
        {&Host::exportPdf_, "exportPdf",         "&Экспорт в PDF…",              {},
            &Host::run<&Host::exportActivePdf>,   DrawingOpen,    {File}},
        {&Host::print_,     "print",             "&Печать…",                     QKeySequence::Print,
            &Host::run<&Host::printActive>,       DrawingOpen,    {File}},
        {&Host::close_,     "closeDrawing",      "&Закрыть чертёж",              QKeySequence::Close,
            &Host::closeActiveDrawing,            DrawingOpen,    {File, ""}},
        {&Host::exit_,      "exit",              "В&ыход",                       QKeySequence::Quit,
            &Host::run<&QWidget::close>,          Always,         {File, ""}},
        {&Host::copy_,      "copyVertices",      "&Копировать вершины",          QKeySequence::Copy,
            &Host::copyVertices,                  VerticesListed, {Edit}},
        {&Host::selectAll_, "selectAllVertices", "Выделить &все вершины",        QKeySequence::SelectAll,
            &Host::selectAllVertices,             VerticesListed, {Edit}},
        {&Host::extents_,   "showExtents",       "Показать чертёж &целиком",     Qt::Key_Home,
            &Host::showActiveExtents,             DrawingOpen,    {View}},
    };
    // clang-format on
    return table;
}

namespace {

// The cursor position to the decimals that a pixel still tells apart: whole millimetres below 10 pixels per
// millimetre, tenths from 10, hundredths from 100, thousandths from 1000.
QString cursorCoordinate(double value, double scale) {
    const int decimals = std::clamp(static_cast<int>(std::floor(std::log10(scale) + 1e-9)), 0, 3);
    const double unit = std::pow(10.0, decimals);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A value that rounds to zero is shown as 0, not -0.
    const double rounded = std::round(value * unit) / unit;
    return locale.toString(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

QString polylineCaption(int index, std::size_t vertices) {
    return QStringLiteral("Полилиния %1 (вершин: %2)").arg(index + 1).arg(vertices);
}

} // namespace

QRect placementOn(const QRect& available) {
    const QSize size = kUsualSize.boundedTo(QSize(available.width() * 3 / 5, available.height() * 3 / 4));
    QRect placed(QPoint(), size);
    placed.moveBottomRight(available.bottomRight() - QPoint(kFrameRoom, kFrameRoom));
    return placed;
}

void showWithoutTakingFocus(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    // Brought to the top of the stack, which window managers do not count as taking the focus.
    window.raise();
}

Services systemServices() {
    return {askSavePathInDialog, &QDesktopServices::openUrl, showErrorBox,
            askSaveChangesInBox, askPdfPathInDialog,         askPrinterInDialog};
}

HostWindow::HostWindow(Drawings& drawings, QWidget* parent) : QMainWindow(parent), drawings_(drawings) {
    setWindowIcon(QIcon(QStringLiteral(":/cadhost/segmentor.png")));
    if (!restoreGeometry(hostSettings().value(kGeometryKey).toByteArray()))
        setGeometry(placementOn(screen()->availableGeometry()));
    buildPanels();
    createActions();
    buildMenus();
    for (int i = 0; i < drawings.count(); ++i)
        addView(&drawings.at(i));
    connect(&drawings, &Drawings::added, this, &HostWindow::addView);
    connect(&drawings, &Drawings::closing, this, &HostWindow::removeView);
    connect(&drawings, &Drawings::activeChanged, this, &HostWindow::showActive);
    showActive(drawings.active());
}

void HostWindow::buildPanels() {
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);
    tabs_->setTabsClosable(true);
    connect(tabs_, &QTabWidget::currentChanged, this, &HostWindow::tabChanged);
    connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) { runHandler([&] { closeTab(index); }); });

    empty_ = new QLabel(QStringLiteral("Нет открытых чертежей.\nНовый чертёж: меню «Файл», «Новый чертёж» (Ctrl+N)."));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setEnabled(false);
    stack_ = new QStackedWidget;
    stack_->addWidget(tabs_);
    stack_->addWidget(empty_);

    auto* heading = new QLabel(QStringLiteral("Вершины полилинии"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    polylines_ = new QComboBox;
    connect(polylines_, &QComboBox::currentIndexChanged, this, &HostWindow::showPolyline);
    table_ = new VertexTable;
    connect(table_, &VertexTable::selectedVerticesChanged, this, &HostWindow::markSelection);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(heading);
    layout->addWidget(polylines_);
    layout->addWidget(table_);
    panel->setMinimumWidth(240);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(stack_);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setCollapsible(0, false);
    splitter->setSizes({900, 280});
    setCentralWidget(splitter);

    cursor_ = new QLabel;
    grid_ = new QLabel;
    cursor_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("X 000000,000   Y 000000,000 мм")));
    statusBar()->addPermanentWidget(cursor_);
    statusBar()->addPermanentWidget(grid_);
}

void HostWindow::createActions() {
    for (const ActionSpec& spec : actionTable()) {
        QAction* action = ui::makeTableAction(this, spec.name, spec.caption, spec.shortcut, nullptr);
        connect(action, &QAction::triggered, this,
                [this, handler = spec.handler] { runHandler([this, handler] { (this->*handler)(); }); });
        this->*spec.member = action;
    }
    // The vertex commands take their keys in the vertex table as well.
    table_->addActions({copy_, selectAll_});
}

void HostWindow::buildMenus() {
    for (const MenuSpec& spec : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(spec.title));
        for (const ActionSpec& action : actionTable())
            if (action.menu.menu == spec.menu)
                ui::addToMenu(menu, this->*action.member, action.menu.separatorBefore);
    }
}

void HostWindow::runHandler(const std::function<void()>& handler) {
    ui::runHandler(
        handler, [this](const std::exception& error) { services().showError(this, errorText(error)); });
}

DrawingView* HostWindow::viewAt(int index) const {
    // None while a tab is being removed: its page has left the tabs before its tab has.
    return qobject_cast<DrawingView*>(tabs_->widget(index));
}

DrawingView* HostWindow::viewOf(const Drawing* drawing) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        DrawingView* view = viewAt(i);
        if (view && &view->drawing() == drawing)
            return view;
    }
    return nullptr;
}

void HostWindow::addView(Drawing* drawing) {
    auto* view = new DrawingView(*drawing);
    connect(view, &DrawingView::cursorMoved, this, &HostWindow::showCursor);
    connect(view, &DrawingView::cursorLeft, cursor_, &QLabel::clear);
    connect(view, &DrawingView::viewChanged, this, &HostWindow::showGrid);
    connect(drawing, &Drawing::polylinesAdded, this, [this, drawing] { listAddedPolylines(drawing); });
    const QSignalBlocker quiet(tabs_);
    tabs_->addTab(view, drawing->name());
    stack_->setCurrentWidget(tabs_);
}

void HostWindow::removeView(Drawing* drawing) {
    DrawingView* view = viewOf(drawing);
    if (!view)
        return;
    {
        // The drawings choose the next active one themselves.
        const QSignalBlocker quiet(tabs_);
        tabs_->removeTab(tabs_->indexOf(view));
    }
    delete view;
    if (tabs_->count() == 0)
        stack_->setCurrentWidget(empty_);
}

void HostWindow::showActive(Drawing* drawing) {
    if (DrawingView* view = viewOf(drawing)) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentWidget(view);
    }
    setWindowTitle(drawing ? QStringLiteral("%1 — %2").arg(kTitle, drawing->name()) : kTitle);
    cursor_->clear();
    refreshPolylines();
    showGrid();
}

void HostWindow::tabChanged(int index) {
    if (DrawingView* view = viewAt(index))
        drawings_.setActive(&view->drawing());
}

void HostWindow::closeTab(int index) {
    if (DrawingView* view = viewAt(index))
        closeDrawing(view->drawing());
}

void HostWindow::newDrawing() {
    drawings_.create();
}

void HostWindow::closeActiveDrawing() {
    if (Drawing* active = drawings_.active())
        closeDrawing(*active);
}

// The user closes one drawing: asked first when it has changed since it was saved.
void HostWindow::closeDrawing(Drawing& drawing) {
    if (mayDiscard({&drawing}))
        drawings_.close(drawing);
}

void HostWindow::refreshPolylines() {
    {
        const QSignalBlocker quiet(polylines_);
        polylines_->clear();
        polylines_->addItem(QStringLiteral("Нет полилиний"));
        listedPolylines_ = 0;
    }
    listAddedPolylines(drawings_.active());
}

// Adds the active drawing's polylines that the list does not hold yet, all at once, and shows the newest; the cost
// does not depend on how many the list holds already.
void HostWindow::listAddedPolylines(const Drawing* drawing) {
    if (drawing != drawings_.active())
        return;
    const int count = drawing ? static_cast<int>(drawing->polylines().size()) : 0;
    {
        const QSignalBlocker quiet(polylines_);
        if (count > listedPolylines_) {
            QStringList captions;
            captions.reserve(count - listedPolylines_);
            for (int i = listedPolylines_; i < count; ++i)
                captions << polylineCaption(i, drawing->polylines()[std::size_t(i)].size());
            if (listedPolylines_ == 0)
                polylines_->clear(); // the placeholder
            polylines_->addItems(captions);
            listedPolylines_ = count;
        }
        polylines_->setEnabled(count > 1);
        polylines_->setCurrentIndex(std::max(count - 1, 0));
    }
    showPolyline(count - 1);
    emit polylineListUpdated();
}

void HostWindow::showPolyline(int index) {
    table_->vertexModel()->show(drawings_.active(), index);
    refreshActions();
}

void HostWindow::markSelection() {
    if (DrawingView* view = viewOf(drawings_.active()))
        view->setMarkedVertices(table_->selectedVertices());
}

void HostWindow::showCursor(Point position) {
    // The cursor moves only over the view of the current tab, the active drawing's.
    const DrawingView* view = viewOf(drawings_.active());
    const double scale = view ? view->scale() : 1;
    cursor_->setText(
        QStringLiteral("X %1   Y %2 мм").arg(cursorCoordinate(position.x, scale), cursorCoordinate(position.y, scale)));
}

void HostWindow::showGrid() {
    const DrawingView* view = viewOf(drawings_.active());
    grid_->setText(view ? QStringLiteral("Сетка %1 мм").arg(millimetres(view->gridStep())) : QString());
}

void HostWindow::refreshActions() {
    const bool open = drawings_.active() != nullptr;
    const bool vertices = table_->vertexModel()->rowCount() > 0;
    for (const ActionSpec& spec : actionTable()) {
        switch (spec.enabled) {
        case Enabled::Always:
            continue;
        case Enabled::DrawingOpen:
            (this->*spec.member)->setEnabled(open);
            break;
        case Enabled::VerticesListed:
            (this->*spec.member)->setEnabled(vertices);
            break;
        }
    }
}

void HostWindow::copyVertices() {
    table_->copySelection();
}

void HostWindow::selectAllVertices() {
    table_->selectAll();
}

void HostWindow::showActiveExtents() {
    if (DrawingView* current = viewOf(drawings_.active()))
        current->zoomExtents();
}

bool HostWindow::saveActiveAs() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    const QString path = services().askSavePath(this, proposedPath(*drawing));
    if (path.isEmpty())
        return false;
    save(*drawing, path);
    return true;
}

// Saves the active drawing to its file, asking for one where it has none; false when the user cancels.
bool HostWindow::saveActiveToItsFile() {
    Drawing& drawing = *drawings_.active();
    if (drawing.savedPath().isEmpty())
        return saveActiveAs();
    save(drawing, drawing.savedPath());
    return true;
}

void HostWindow::openActiveInDxfProgram() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return;
    const QString& saved = drawing->savedPath();
    const bool saveNeeded = saved.isEmpty() || drawing->changedSinceSave() || !QFileInfo::exists(saved);
    if (saveNeeded && !saveActiveToItsFile())
        return;
    if (!services().openFile(QUrl::fromLocalFile(drawing->savedPath())))
        services().showError(this, QStringLiteral("Не удалось открыть файл «%1»: на этом компьютере не найдена "
                                                  "программа для чертежей DXF.")
                                       .arg(QDir::toNativeSeparators(drawing->savedPath())));
}

bool HostWindow::printActive() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(drawing->name());
    if (!services().askPrinter(this, printer))
        return false;
    // Painted from the paper's corner, at the printer's own resolution: nothing is scaled to fit.
    printer.setFullPage(true);
    const print::Paper paper = print::paperOfSize(printer.pageLayout().pageSize().id()).value_or(print::Paper::A4);
    print::paintDocument(printer, printedDrawing(*drawing), {paper});
    return true;
}

bool HostWindow::exportActivePdf() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    const QFileInfo dxf(proposedPath(*drawing));
    const QString path =
        services().askPdfPath(this, dxf.dir().filePath(dxf.completeBaseName() + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return false;
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    writeNamedFile(path, [&] {
        print::writePdf(path, printedDrawing(*drawing), {inches ? print::Paper::Letter : print::Paper::A4},
                        drawing->name());
    });
    statusBar()->showMessage(QStringLiteral("Экспортировано: %1").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
}

void HostWindow::save(Drawing& drawing, const QString& path) {
    writeDxf(path, drawing.polylines());
    drawing.markSaved(path);
    saveFolder_ = QFileInfo(path).absolutePath();
    statusBar()->showMessage(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(path)), 8000);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // As the window closes the program ends, with every drawing.
    std::vector<Drawing*> all;
    for (int i = 0; i < drawings_.count(); ++i)
        all.push_back(&drawings_.at(i));
    bool mayClose = false;
    runHandler([&] { mayClose = mayDiscard(all); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    hostSettings().setValue(kGeometryKey, saveGeometry());
    event->accept();
}

// Asks whether to save those of the drawings that changed since they were saved; true when they may go.
bool HostWindow::mayDiscard(const std::vector<Drawing*>& drawings) {
    std::vector<Drawing*> changed;
    QStringList names;
    for (Drawing* drawing : drawings) {
        if (drawing->changedSinceSave()) {
            changed.push_back(drawing);
            names << drawing->name();
        }
    }
    if (changed.empty())
        return true;
    switch (services().askSaveChanges(this, names)) {
    case QuitAnswer::Save:
        return saveAll(changed);
    case QuitAnswer::Discard:
        return true;
    case QuitAnswer::Cancel:
        break;
    }
    return false;
}

// Saves each drawing to its file, asking for one where it has none, each shown while it is saved; stops at the
// first that is cancelled or fails.
bool HostWindow::saveAll(const std::vector<Drawing*>& drawings) {
    for (Drawing* drawing : drawings) {
        drawings_.setActive(drawing);
        if (!saveActiveToItsFile())
            return false;
    }
    return true;
}

QString HostWindow::proposedPath(const Drawing& drawing) const {
    if (!drawing.savedPath().isEmpty())
        return drawing.savedPath();
    // Before the first save, the folder that the calculator's report save starts in, as it is at the time.
    const QString folder = saveFolder_.isEmpty() ? ui::documentsOrHome() : saveFolder_;
    return QDir(folder).filePath(drawing.name() + QStringLiteral(".dxf"));
}

} // namespace segmentor::cadhost
