#include "hostwindow.h"

#include "drawing.h"
#include "drawingview.h"
#include "dxf.h"
#include "vertextable.h"

#include "output/file_error.h"
#include "output/title.h"
#include "print/document.h"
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
            {drawing.name().toStdString(), "Масштаб 1:1. Высоты в мм, от нижней точки каждой полилинии."}};
}

QString printFailure(const print::PrintError& error) {
    if (error.reason() == print::PrintError::Reason::TooManyPages)
        return QStringLiteral("Чертёж слишком велик для печати в масштабе 1:1: ему нужно больше %1 страниц.")
            .arg(print::kMaxPages);
    return QStringLiteral("Чертёж нельзя напечатать в масштабе 1:1: он выходит за пределы любого листа.");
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

HostWindow::HostWindow(Drawings& drawings, QWidget* parent)
    : QMainWindow(parent),
      drawings_(drawings), desktop_{askSavePathInDialog, &QDesktopServices::openUrl, showErrorBox,
                                    askSaveChangesInBox, askPdfPathInDialog,         askPrinterInDialog} {
    setWindowIcon(QIcon(QStringLiteral(":/cadhost/segmentor.png")));
    if (!restoreGeometry(hostSettings().value(kGeometryKey).toByteArray()))
        setGeometry(placementOn(screen()->availableGeometry()));
    buildPanels();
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
    connect(tabs_, &QTabWidget::tabCloseRequested, this, &HostWindow::closeTab);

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

void HostWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    new_ = file->addAction(QStringLiteral("&Новый чертёж"), QKeySequence::New, this, &HostWindow::newDrawing);
    // The one way to save, so it takes the save key (the standard save-as key is missing on plain X11).
    save_ = file->addAction(QStringLiteral("Сохранить как &DXF…"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                            &HostWindow::saveActiveAs);
    open_ = file->addAction(QStringLiteral("&Открыть в программе для DXF"), this, &HostWindow::openActiveInDxfProgram);
    exportPdf_ = file->addAction(QStringLiteral("&Экспорт в PDF…"), this, &HostWindow::exportActivePdf);
    print_ = file->addAction(QStringLiteral("&Печать…"), QKeySequence::Print, this, &HostWindow::printActive);
    file->addSeparator();
    close_ =
        file->addAction(QStringLiteral("&Закрыть чертёж"), QKeySequence::Close, this, &HostWindow::closeActiveDrawing);
    file->addSeparator();
    file->addAction(QStringLiteral("В&ыход"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    copy_ =
        edit->addAction(QStringLiteral("&Копировать вершины"), QKeySequence::Copy, table_, &VertexTable::copySelection);
    selectAll_ = edit->addAction(QStringLiteral("Выделить &все вершины"), QKeySequence::SelectAll, table_,
                                 &QAbstractItemView::selectAll);
    table_->addActions({copy_, selectAll_});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    extents_ = view->addAction(QStringLiteral("Показать чертёж &целиком"), QKeySequence(Qt::Key_Home), this, [this] {
        if (DrawingView* current = viewOf(drawings_.active()))
            current->zoomExtents();
    });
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
    try {
        drawings_.create();
    } catch (const std::exception& error) {
        desktop_.showError(this, QString::fromUtf8(error.what()));
    }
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
    save_->setEnabled(open);
    open_->setEnabled(open);
    close_->setEnabled(open);
    print_->setEnabled(open);
    exportPdf_->setEnabled(open);
    extents_->setEnabled(open);
    const bool vertices = table_->vertexModel()->rowCount() > 0;
    copy_->setEnabled(vertices);
    selectAll_->setEnabled(vertices);
}

bool HostWindow::saveActiveAs() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    const QString path = desktop_.askSavePath(this, proposedPath(*drawing));
    return !path.isEmpty() && save(*drawing, path);
}

void HostWindow::openActiveInDxfProgram() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return;
    const QString& saved = drawing->savedPath();
    const bool saveNeeded = saved.isEmpty() || drawing->changedSinceSave() || !QFileInfo::exists(saved);
    if (saveNeeded && !(saved.isEmpty() ? saveActiveAs() : save(*drawing, saved)))
        return;
    if (!desktop_.openFile(QUrl::fromLocalFile(drawing->savedPath())))
        desktop_.showError(this, QStringLiteral("Не удалось открыть файл «%1»: на этом компьютере не найдена "
                                                "программа для чертежей DXF.")
                                     .arg(QDir::toNativeSeparators(drawing->savedPath())));
}

bool HostWindow::printActive() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(drawing->name());
    if (!desktop_.askPrinter(this, printer))
        return false;
    // Painted from the paper's corner, at the printer's own resolution: nothing is scaled to fit.
    printer.setFullPage(true);
    const bool letter = printer.pageLayout().pageSize().id() == QPageSize::Letter;
    try {
        print::paintDocument(printer, printedDrawing(*drawing), {letter ? print::Paper::Letter : print::Paper::A4});
    } catch (const print::PrintError& error) {
        desktop_.showError(this, printFailure(error));
        return false;
    }
    return true;
}

bool HostWindow::exportActivePdf() {
    Drawing* drawing = drawings_.active();
    if (!drawing)
        return false;
    const QFileInfo dxf(proposedPath(*drawing));
    const QString path = desktop_.askPdfPath(this, dxf.dir().filePath(dxf.completeBaseName() + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return false;
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    try {
        print::writePdf(path, printedDrawing(*drawing), {inches ? print::Paper::Letter : print::Paper::A4},
                        drawing->name());
    } catch (const print::PrintError& error) {
        desktop_.showError(this, printFailure(error));
        return false;
    } catch (const FileError& error) {
        desktop_.showError(this, QStringLiteral("Не удалось сохранить файл «%1»: %2")
                                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Экспортировано: %1").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
}

bool HostWindow::save(Drawing& drawing, const QString& path) {
    try {
        writeDxf(path, drawing.polylines());
    } catch (const std::exception& error) {
        desktop_.showError(this, QString::fromUtf8(error.what()));
        return false;
    }
    drawing.markSaved(path);
    saveFolder_ = QFileInfo(path).absolutePath();
    statusBar()->showMessage(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // As the window closes the program ends, with every drawing.
    std::vector<Drawing*> all;
    for (int i = 0; i < drawings_.count(); ++i)
        all.push_back(&drawings_.at(i));
    if (!mayDiscard(all)) {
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
    switch (desktop_.askSaveChanges(this, names)) {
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
        if (!(drawing->savedPath().isEmpty() ? saveActiveAs() : save(*drawing, drawing->savedPath())))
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
