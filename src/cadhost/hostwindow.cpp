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
      m_drawings(drawings), m_desktop{askSavePathInDialog, &QDesktopServices::openUrl, showErrorBox,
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
    m_tabs = new QTabWidget;
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    connect(m_tabs, &QTabWidget::currentChanged, this, &HostWindow::tabChanged);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &HostWindow::closeTab);

    m_empty = new QLabel(QStringLiteral("Нет открытых чертежей.\nНовый чертёж: меню «Файл», «Новый чертёж» (Ctrl+N)."));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_tabs);
    m_stack->addWidget(m_empty);

    auto* heading = new QLabel(QStringLiteral("Вершины полилинии"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_polylines = new QComboBox;
    connect(m_polylines, &QComboBox::currentIndexChanged, this, &HostWindow::showPolyline);
    m_table = new VertexTable;
    connect(m_table, &VertexTable::selectedVerticesChanged, this, &HostWindow::markSelection);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(heading);
    layout->addWidget(m_polylines);
    layout->addWidget(m_table);
    panel->setMinimumWidth(240);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_stack);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setCollapsible(0, false);
    splitter->setSizes({900, 280});
    setCentralWidget(splitter);

    m_cursor = new QLabel;
    m_grid = new QLabel;
    m_cursor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("X 000000,000   Y 000000,000 мм")));
    statusBar()->addPermanentWidget(m_cursor);
    statusBar()->addPermanentWidget(m_grid);
}

void HostWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    m_new = file->addAction(QStringLiteral("&Новый чертёж"), QKeySequence::New, this, &HostWindow::newDrawing);
    // The one way to save, so it takes the save key (the standard save-as key is missing on plain X11).
    m_save = file->addAction(QStringLiteral("Сохранить как &DXF…"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                             &HostWindow::saveActiveAs);
    m_open = file->addAction(QStringLiteral("&Открыть в программе для DXF"), this, &HostWindow::openActiveInDxfProgram);
    m_exportPdf = file->addAction(QStringLiteral("&Экспорт в PDF…"), this, &HostWindow::exportActivePdf);
    m_print = file->addAction(QStringLiteral("&Печать…"), QKeySequence::Print, this, &HostWindow::printActive);
    file->addSeparator();
    m_close =
        file->addAction(QStringLiteral("&Закрыть чертёж"), QKeySequence::Close, this, &HostWindow::closeActiveDrawing);
    file->addSeparator();
    file->addAction(QStringLiteral("В&ыход"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    m_copy = edit->addAction(QStringLiteral("&Копировать вершины"), QKeySequence::Copy, m_table,
                             &VertexTable::copySelection);
    m_selectAll = edit->addAction(QStringLiteral("Выделить &все вершины"), QKeySequence::SelectAll, m_table,
                                  &QAbstractItemView::selectAll);
    m_table->addActions({m_copy, m_selectAll});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    m_extents = view->addAction(QStringLiteral("Показать чертёж &целиком"), QKeySequence(Qt::Key_Home), this, [this] {
        if (DrawingView* current = viewOf(m_drawings.active()))
            current->zoomExtents();
    });
}

DrawingView* HostWindow::viewAt(int index) const {
    // None while a tab is being removed: its page has left the tabs before its tab has.
    return qobject_cast<DrawingView*>(m_tabs->widget(index));
}

DrawingView* HostWindow::viewOf(const Drawing* drawing) const {
    for (int i = 0; i < m_tabs->count(); ++i) {
        DrawingView* view = viewAt(i);
        if (view && &view->drawing() == drawing)
            return view;
    }
    return nullptr;
}

void HostWindow::addView(Drawing* drawing) {
    auto* view = new DrawingView(*drawing);
    connect(view, &DrawingView::cursorMoved, this, &HostWindow::showCursor);
    connect(view, &DrawingView::cursorLeft, m_cursor, &QLabel::clear);
    connect(view, &DrawingView::viewChanged, this, &HostWindow::showGrid);
    connect(drawing, &Drawing::polylinesAdded, this, [this, drawing] { listAddedPolylines(drawing); });
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(view, drawing->name());
    m_stack->setCurrentWidget(m_tabs);
}

void HostWindow::removeView(Drawing* drawing) {
    DrawingView* view = viewOf(drawing);
    if (!view)
        return;
    {
        // The drawings choose the next active one themselves.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->removeTab(m_tabs->indexOf(view));
    }
    delete view;
    if (m_tabs->count() == 0)
        m_stack->setCurrentWidget(m_empty);
}

void HostWindow::showActive(Drawing* drawing) {
    if (DrawingView* view = viewOf(drawing)) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentWidget(view);
    }
    setWindowTitle(drawing ? QStringLiteral("%1 — %2").arg(kTitle, drawing->name()) : kTitle);
    m_cursor->clear();
    refreshPolylines();
    showGrid();
}

void HostWindow::tabChanged(int index) {
    if (DrawingView* view = viewAt(index))
        m_drawings.setActive(&view->drawing());
}

void HostWindow::closeTab(int index) {
    if (DrawingView* view = viewAt(index))
        closeDrawing(view->drawing());
}

void HostWindow::newDrawing() {
    try {
        m_drawings.create();
    } catch (const std::exception& error) {
        m_desktop.showError(this, QString::fromUtf8(error.what()));
    }
}

void HostWindow::closeActiveDrawing() {
    if (Drawing* active = m_drawings.active())
        closeDrawing(*active);
}

// The user closes one drawing: asked first when it has changed since it was saved.
void HostWindow::closeDrawing(Drawing& drawing) {
    if (mayDiscard({&drawing}))
        m_drawings.close(drawing);
}

void HostWindow::refreshPolylines() {
    {
        const QSignalBlocker quiet(m_polylines);
        m_polylines->clear();
        m_polylines->addItem(QStringLiteral("Нет полилиний"));
        m_listedPolylines = 0;
    }
    listAddedPolylines(m_drawings.active());
}

// Adds the active drawing's polylines that the list does not hold yet, all at once, and shows the newest; the cost
// does not depend on how many the list holds already.
void HostWindow::listAddedPolylines(const Drawing* drawing) {
    if (drawing != m_drawings.active())
        return;
    const int count = drawing ? static_cast<int>(drawing->polylines().size()) : 0;
    {
        const QSignalBlocker quiet(m_polylines);
        if (count > m_listedPolylines) {
            QStringList captions;
            captions.reserve(count - m_listedPolylines);
            for (int i = m_listedPolylines; i < count; ++i)
                captions << polylineCaption(i, drawing->polylines()[std::size_t(i)].size());
            if (m_listedPolylines == 0)
                m_polylines->clear(); // the placeholder
            m_polylines->addItems(captions);
            m_listedPolylines = count;
        }
        m_polylines->setEnabled(count > 1);
        m_polylines->setCurrentIndex(std::max(count - 1, 0));
    }
    showPolyline(count - 1);
    emit polylineListUpdated();
}

void HostWindow::showPolyline(int index) {
    m_table->vertexModel()->show(m_drawings.active(), index);
    refreshActions();
}

void HostWindow::markSelection() {
    if (DrawingView* view = viewOf(m_drawings.active()))
        view->setMarkedVertices(m_table->selectedVertices());
}

void HostWindow::showCursor(Point position) {
    // The cursor moves only over the view of the current tab, the active drawing's.
    const DrawingView* view = viewOf(m_drawings.active());
    const double scale = view ? view->scale() : 1;
    m_cursor->setText(
        QStringLiteral("X %1   Y %2 мм").arg(cursorCoordinate(position.x, scale), cursorCoordinate(position.y, scale)));
}

void HostWindow::showGrid() {
    const DrawingView* view = viewOf(m_drawings.active());
    m_grid->setText(view ? QStringLiteral("Сетка %1 мм").arg(millimetres(view->gridStep())) : QString());
}

void HostWindow::refreshActions() {
    const bool open = m_drawings.active() != nullptr;
    m_save->setEnabled(open);
    m_open->setEnabled(open);
    m_close->setEnabled(open);
    m_print->setEnabled(open);
    m_exportPdf->setEnabled(open);
    m_extents->setEnabled(open);
    const bool vertices = m_table->vertexModel()->rowCount() > 0;
    m_copy->setEnabled(vertices);
    m_selectAll->setEnabled(vertices);
}

bool HostWindow::saveActiveAs() {
    Drawing* drawing = m_drawings.active();
    if (!drawing)
        return false;
    const QString path = m_desktop.askSavePath(this, proposedPath(*drawing));
    return !path.isEmpty() && save(*drawing, path);
}

void HostWindow::openActiveInDxfProgram() {
    Drawing* drawing = m_drawings.active();
    if (!drawing)
        return;
    const QString& saved = drawing->savedPath();
    const bool saveNeeded = saved.isEmpty() || drawing->changedSinceSave() || !QFileInfo::exists(saved);
    if (saveNeeded && !(saved.isEmpty() ? saveActiveAs() : save(*drawing, saved)))
        return;
    if (!m_desktop.openFile(QUrl::fromLocalFile(drawing->savedPath())))
        m_desktop.showError(this, QStringLiteral("Не удалось открыть файл «%1»: на этом компьютере не найдена "
                                                 "программа для чертежей DXF.")
                                      .arg(QDir::toNativeSeparators(drawing->savedPath())));
}

bool HostWindow::printActive() {
    Drawing* drawing = m_drawings.active();
    if (!drawing)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(drawing->name());
    if (!m_desktop.askPrinter(this, printer))
        return false;
    // Painted from the paper's corner, at the printer's own resolution: nothing is scaled to fit.
    printer.setFullPage(true);
    const bool letter = printer.pageLayout().pageSize().id() == QPageSize::Letter;
    try {
        print::paintDocument(printer, printedDrawing(*drawing), {letter ? print::Paper::Letter : print::Paper::A4});
    } catch (const print::PrintError& error) {
        m_desktop.showError(this, printFailure(error));
        return false;
    }
    return true;
}

bool HostWindow::exportActivePdf() {
    Drawing* drawing = m_drawings.active();
    if (!drawing)
        return false;
    const QFileInfo dxf(proposedPath(*drawing));
    const QString path = m_desktop.askPdfPath(this, dxf.dir().filePath(dxf.completeBaseName() + ".pdf"));
    if (path.isEmpty())
        return false;
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    try {
        print::writePdf(path, printedDrawing(*drawing), {inches ? print::Paper::Letter : print::Paper::A4},
                        drawing->name());
    } catch (const print::PrintError& error) {
        m_desktop.showError(this, printFailure(error));
        return false;
    } catch (const FileError& error) {
        m_desktop.showError(this, QStringLiteral("Не удалось сохранить файл «%1»: %2")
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
        m_desktop.showError(this, QString::fromUtf8(error.what()));
        return false;
    }
    drawing.markSaved(path);
    m_saveFolder = QFileInfo(path).absolutePath();
    statusBar()->showMessage(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // As the window closes the program ends, with every drawing.
    std::vector<Drawing*> all;
    for (int i = 0; i < m_drawings.count(); ++i)
        all.push_back(&m_drawings.at(i));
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
    switch (m_desktop.askSaveChanges(this, names)) {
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
        m_drawings.setActive(drawing);
        if (!(drawing->savedPath().isEmpty() ? saveActiveAs() : save(*drawing, drawing->savedPath())))
            return false;
    }
    return true;
}

QString HostWindow::proposedPath(const Drawing& drawing) const {
    if (!drawing.savedPath().isEmpty())
        return drawing.savedPath();
    // Before the first save, the folder that the calculator's report save starts in, as it is at the time.
    const QString folder = m_saveFolder.isEmpty() ? ui::documentsOrHome() : m_saveFolder;
    return QDir(folder).filePath(drawing.name() + QStringLiteral(".dxf"));
}

} // namespace segmentor::cadhost
