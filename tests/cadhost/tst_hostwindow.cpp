// SPDX-License-Identifier: GPL-3.0-or-later
// The CAD host's window on the offscreen platform: tabs, the vertex table, the views and the File menu.

#include "outline.h"
#include "print/pdf_reader.h"
#include "print/tiling.h"

#include "cadhost/drawing.h"
#include "cadhost/drawingview.h"
#include "cadhost/hostwindow.h"
#include "cadhost/vertextable.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <string>

using namespace segmentor::cadhost;
using namespace segmentor::cadhost::test;

// Runs a HostWindow over a Drawings collection and checks what it shows, writes and asks. The
// desktop's dialogs are replaced by functions that read their answers from a DesktopLog and record
// each question there. A test therefore sets the answers first, then sends commands to a drawing
// or triggers an action, and last compares the widgets, the files and the log. The two types
// declared here are columns of the data tables, which QFETCH reads back by type.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(segmentor::cadhost::HostWindow::QuitAnswer)

namespace {

// What the window asked of the desktop, and the answers it gets.
struct DesktopLog {
    // One entry for each time a DXF path was asked for, so the size tells how often the user was
    // disturbed and the entries tell what was suggested.
    QStringList proposedPaths;
    // An empty path stands for a cancelled dialog, which is the state every test starts in.
    QString answerPath;
    QList<QUrl> openedFiles;
    // Set to false to act as a desktop that has no program for the file; the request is still
    // recorded in openedFiles.
    bool openSucceeds = true;
    QStringList errors;
    QList<QStringList> saveQuestions; // the drawings named in each
    // Cancel by default, so a test that leaves a drawing unsaved and sets no answer sees the close
    // refused.
    HostWindow::QuitAnswer saveAnswer = HostWindow::QuitAnswer::Cancel;
    QStringList proposedPdfPaths;
    QString answerPdfPath;
    // What the print dialog does with the printer; no printer is chosen when it is empty.
    std::function<void(QPrinter&)> choosePrinter;
};

// The functions hold a reference to the log, not a copy: answers set after this call still count,
// and the log must outlive the returned Services. They are matched to the members of Services by
// position, so their order here must follow its declaration.
Services servicesFor(DesktopLog& log) {
    return {[&log](QWidget*, const QString& proposed) {
                log.proposedPaths << proposed;
                return log.answerPath;
            },
            [&log](const QUrl& file) {
                log.openedFiles << file;
                return log.openSucceeds;
            },
            [&log](QWidget*, const QString& message) { log.errors << message; },
            [&log](QWidget*, const QStringList& drawings) {
                log.saveQuestions << drawings;
                return log.saveAnswer;
            },
            [&log](QWidget*, const QString& proposed) {
                log.proposedPdfPaths << proposed;
                return log.answerPdfPath;
            },
            [&log](QWidget*, QPrinter& printer) {
                if (log.choosePrinter)
                    log.choosePrinter(printer);
                // An std::function converts to true when it holds a target, so an empty
                // choosePrinter reads as a cancelled print dialog.
                return bool(log.choosePrinter);
            }};
}

// The host's own settings, which the tests keep apart from the user's (QStandardPaths' test mode).
QSettings hostSettings() {
    // QSettings cannot be copied; returning the temporary directly builds it in place in the
    // caller.
    return QSettings(QStringLiteral("segmentor"), QStringLiteral("segmentor-cad"));
}

// Sets an environment variable for the lifetime of the object, or removes it for an empty value.
class ScopedVariable {
public:
    // The initialisers run before the body, so the old value is read before it is overwritten.
    // They follow the order of the member declarations below.
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    // A copy would restore the variable a second time, possibly after someone else had set it
    // again.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    // A variable that was set but empty is put back as empty, and one that was not set is removed;
    // had_ tells the two apart, which old_ alone cannot.
    ~ScopedVariable() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name must live as long as the object, as a string literal
    // does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The table's text as the user reads it, a line for each row, its cells separated by tabs.
QString tableText(const Polyline& vertices) {
    QString text;
    // Each row ends with a newline, the last one included: a vertex at 314,394 becomes "314", a
    // tab, "394" and a newline.
    for (const Point& p : vertices)
        text += millimetres(p.x) + QLatin1Char('\t') + millimetres(p.y) + QLatin1Char('\n');
    return text;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // The widget is only watched, not owned. Qt drops the filter by itself when the counter is
    // destroyed first.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Sees each event before the widget does. Returning false passes it on; returning true would
    // swallow the paint that is being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Delivers what the event loop has waiting, paints included.
void settle() {
    // More than one round, because handling an event can post another: an update request, for
    // example, leads to a paint only when it is delivered in its turn.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Delivers the event to the widget at once, without the event loop. The button is the one that
// changed, so it is NoButton for a move, while held lists those down after the event: a press
// includes its own button, a release no longer does.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the slot of the same name without it. initTestCase runs once; init and
// cleanup run around each test function and again around each row of its table, so no row sees the
// drawings or the log of another.
class TestHostWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabsFollowTheDrawings();
    void closingTabsLeavesAnEmptyWindow();
    void tableListsTheActivePolyline();
    void chooserShowsEachPolyline();
    void copyGivesTabSeparatedText_data();
    void copyGivesTabSeparatedText();
    void viewShowsTheWholeDrawing();
    void gridSpacingFollowsTheZoom_data();
    void gridSpacingFollowsTheZoom();
    void wheelZoomsAboutTheCursor();
    void draggingPansWithTheDrawing();
    void statusLineShowsTheCursorInMillimetres();
    void saveWritesTheActiveDrawing();
    void saveFailureIsShownAndKeepsNoPath();
    void openSavesFirstWhenNeeded();
    void openFailureIsShown();
    void printGivesTheDrawingAtFullScale_data();
    void printGivesTheDrawingAtFullScale();
    void exportPdfWritesTheDrawing_data();
    void exportPdfWritesTheDrawing();
    void listIsUpdatedOncePerText_data();
    void listIsUpdatedOncePerText();
    void viewIsPaintedOncePerText_data();
    void viewIsPaintedOncePerText();
    void saveProposesDocumentsOrHome_data();
    void saveProposesDocumentsOrHome();
    void closingAsksAboutUnsavedDrawings_data();
    void closingAsksAboutUnsavedDrawings();
    void closingADrawingAsksAboutIt_data();
    void closingADrawingAsksAboutIt();
    void placementKeepsClearOfTheCalculator_data();
    void placementKeepsClearOfTheCalculator();
    void windowOpensWhereItWasLeft();
    void showingForAClientLeavesTheFocus();
    void menusHoldTheTableActions_data();
    void menusHoldTheTableActions();
    void actionsAreEnabledByTheirRule();
    void handlerErrorsReachTheErrorBox_data();
    void handlerErrorsReachTheErrorBox();

private:
    // The window is built on this collection and follows its changes, so it must exist before
    // window_ and be destroyed after it.
    std::unique_ptr<Drawings> drawings_;
    std::unique_ptr<HostWindow> window_;
    // The functions in services_ refer to this very object. It is emptied by assignment between
    // tests and never replaced, so that the reference stays good.
    DesktopLog log_;
    std::unique_ptr<ServicesOverride> services_; // answers for the desktop's dialogs and boxes, from log_
    // The host's settings of this run alone: the test runs under two locales at the same time.
    QTemporaryDir settings_;
};

// The settings path applies only to QSettings objects made afterwards, so it is set here, before
// init makes the first one.
void TestHostWindow::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

// The order matters: the settings are cleared first, so that a place stored by an earlier test
// cannot move the new window, and the services are replaced before there is a window that could
// ask for them. Each test starts with one empty drawing, Чертеж1, in a window of 1000 x 700.
void TestHostWindow::init() {
    hostSettings().clear();
    drawings_ = std::make_unique<Drawings>();
    drawings_->create();
    log_ = {};
    // Of the two stars on the next line, the first goes through the unique_ptr and the second
    // through the ServicesOverride to the Services that can be assigned.
    services_ = std::make_unique<ServicesOverride>();
    **services_ = servicesFor(log_);
    window_ = std::make_unique<HostWindow>(*drawings_);
    window_->resize(1000, 700);
    window_->show();
    // The tests measure view sizes and count paints, which mean something only once the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// The window goes before the drawings it refers to. The services go last, so that anything asked
// while the window is torn down still ends in log_ and not in a real dialog.
void TestHostWindow::cleanup() {
    window_.reset();
    drawings_.reset();
    services_.reset();
}

// New drawings come by two ways, the _qnew command and the File menu's action; each must add a tab
// at the end and make it current. After that the tab bar and the collection are changed in turn,
// to see each follow the other.
void TestHostWindow::tabsFollowTheDrawings() {
    QTabWidget* tabs = window_->tabs();
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Чертеж1"));
    // The reference is used after more drawings are made, so the collection must not move the
    // drawings it already holds.
    Drawing& first = drawings_->at(0);
    first.sendCommand("_qnew\r");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Чертеж2"));
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(window_->windowTitle().endsWith(QStringLiteral("Чертеж2")));
    // Choosing a tab makes its drawing the active one, and the other way round.
    tabs->setCurrentIndex(0);
    QCOMPARE(drawings_->active(), &first);
    QVERIFY(window_->windowTitle().endsWith(QStringLiteral("Чертеж1")));
    drawings_->setActive(&drawings_->at(1));
    QCOMPARE(tabs->currentIndex(), 1);
    window_->newAction()->trigger();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Чертеж3"));
    QCOMPARE(drawings_->active()->name(), QStringLiteral("Чертеж3"));
    // Each tab shows its own drawing.
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(&static_cast<DrawingView*>(tabs->widget(i))->drawing(), &drawings_->at(i));
}

// All drawings here are empty, so closing one asks nothing; a question would get the default
// answer Cancel and the drawing would stay open.
void TestHostWindow::closingTabsLeavesAnEmptyWindow() {
    drawings_->create();
    drawings_->create();
    drawings_->setActive(&drawings_->at(1));
    QTabWidget* tabs = window_->tabs();
    // The close button of a tab closes its drawing; the next one becomes current and active.
    emit tabs->tabBar()->tabCloseRequested(1);
    QCOMPARE(drawings_->count(), 2);
    QCOMPARE(tabs->count(), 2);
    // Of 1, 2 and 3 the middle one was closed, so 3 has moved to its index.
    QCOMPARE(drawings_->active()->name(), QStringLiteral("Чертеж3"));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Чертеж3"));
    // Чертеж3 is now the last tab and has no next one, so the tab before it becomes current.
    window_->closeAction()->trigger();
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Чертеж1"));
    window_->closeAction()->trigger();
    QCOMPARE(drawings_->count(), 0);
    QCOMPARE(tabs->count(), 0);
    QVERIFY(!tabs->isVisible());
    // With no drawing left, the actions that need one are disabled instead of failing when chosen.
    QVERIFY(!window_->closeAction()->isEnabled());
    QVERIFY(!window_->saveAction()->isEnabled());
    QVERIFY(!window_->openAction()->isEnabled());
    QCOMPARE(window_->vertexTable()->model()->rowCount(), 0);
    // The empty window is not a dead end: a new drawing brings back the tabs and the actions.
    window_->newAction()->trigger();
    QCOMPARE(tabs->count(), 1);
    QVERIFY(tabs->isVisible());
    QVERIFY(window_->saveAction()->isEnabled());
}

// The table follows two things, the active drawing and the polylines finished in it. The test
// changes each of them alone and watches the row count.
void TestHostWindow::tableListsTheActivePolyline() {
    VertexTable* table = window_->vertexTable();
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(!window_->copyAction()->isEnabled());
    Drawing& first = drawings_->at(0);
    first.sendCommand(kDefaultOutlineCommand);
    QCOMPARE(table->model()->rowCount(), 28);
    QCOMPARE(table->model()->columnCount(), 2);
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X, мм"));
    QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y, мм"));
    // The row headers count from 1, so the row with index 27 is headed 28.
    QCOMPARE(table->model()->headerData(27, Qt::Vertical).toInt(), 28);
    for (int row = 0; row < 28; ++row) {
        // The expected text goes through millimetres() as well, so the comparison holds whatever
        // number format the locale has.
        QCOMPARE(table->model()->index(row, 0).data().toString(), millimetres(kDefaultOutline[row].x));
        QCOMPARE(table->model()->index(row, 1).data().toString(), millimetres(kDefaultOutline[row].y));
    }
    QVERIFY(window_->copyAction()->isEnabled());
    // Another drawing's table; back to the first one's.
    first.sendCommand("_qnew\r");
    QCOMPARE(table->model()->rowCount(), 0);
    // A carriage return ends an input, and the empty input made by the second one finishes the
    // polyline; without it there would be nothing to list.
    drawings_->active()->sendCommand("_pline\r1,2\r3,4\r\r");
    QCOMPARE(table->model()->rowCount(), 2);
    // A polyline drawn in a drawing that is not active leaves the table as it is.
    first.sendCommand("_pline\r5,6\r7,8\r9,10\r\r");
    QCOMPARE(table->model()->rowCount(), 2);
    window_->tabs()->setCurrentIndex(0);
    // Three rows, not 28: going back to the tab shows that drawing's newest polyline, the one
    // added while it was in the background.
    QCOMPARE(table->model()->rowCount(), 3);
}

// The chooser is enabled only when there is a choice, that is from two polylines on. With none it
// holds a single placeholder entry, and with one it names the polyline but stays disabled.
void TestHostWindow::chooserShowsEachPolyline() {
    QComboBox* chooser = window_->polylineChooser();
    QVERIFY(!chooser->isEnabled());
    QCOMPARE(chooser->currentText(), QStringLiteral("Нет полилиний"));
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand);
    QVERIFY(!chooser->isEnabled());
    QCOMPARE(chooser->currentText(), QStringLiteral("Полилиния 1 (вершин: 28)"));
    drawing.sendCommand("_pline\r1,2\r3,4\r\r");
    QVERIFY(chooser->isEnabled());
    QCOMPARE(chooser->count(), 2);
    // The newest polyline is shown; the chooser goes back to the first.
    QCOMPARE(chooser->currentText(), QStringLiteral("Полилиния 2 (вершин: 2)"));
    QCOMPARE(window_->vertexTable()->model()->rowCount(), 2);
    // Only the table's polyline changes, back to the outline with its 28 vertices.
    chooser->setCurrentIndex(0);
    QCOMPARE(window_->vertexTable()->model()->rowCount(), 28);
}

// A QPoint serves as a cell here, with x as the row and y as the column, both counted from 0.
void TestHostWindow::copyGivesTabSeparatedText_data() {
    QTest::addColumn<QList<QPoint>>("cells"); // (row, column); none: nothing selected
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing selected: every vertex") << QList<QPoint>{} << tableText(kDefaultOutline);
    // The row name uses the headers' numbers, so rows 2 and 3 are the indexes 1 and 2. The last
    // two cells are picked right to left, and the text must still come out as x, then y.
    QTest::newRow("rows 2 and 3") << QList<QPoint>{{1, 0}, {1, 1}, {2, 1}, {2, 0}}
                                  << tableText({kDefaultOutline[1], kDefaultOutline[2]});
    // Row 14 is picked before row 2, yet the text follows the table: 394 from row 2, then 435 from
    // row 14. A single column gives no tab.
    QTest::newRow("y of two rows, picked upwards") << QList<QPoint>{{14, 1}, {2, 1}} << QStringLiteral("394\n435\n");
    QTest::newRow("one cell") << QList<QPoint>{{1, 0}} << QStringLiteral("314\n");
}

// The same text must come from Ctrl+C in the table and from the menu's action, so both are tried
// on one selection.
void TestHostWindow::copyGivesTabSeparatedText() {
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, text);
    drawings_->at(0).sendCommand(kDefaultOutlineCommand);
    VertexTable* table = window_->vertexTable();
    // The Select flag adds to the selection without clearing it, so the cells add up over the
    // loop.
    for (const QPoint& cell : cells)
        table->selectionModel()->select(table->model()->index(cell.x(), cell.y()), QItemSelectionModel::Select);
    QApplication::clipboard()->clear();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    // Emptied again, or the second comparison would pass on the text left by the first.
    QApplication::clipboard()->clear();
    window_->copyAction()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

// Checks that zooming to the extents brings all vertices into view, then that the fit is kept
// through a resize until a zoom by hand replaces it.
void TestHostWindow::viewShowsTheWholeDrawing() {
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand + kZoomExtentsCommand + kRegenerateCommand);
    DrawingView* view = window_->viewOf(&drawing);
    QVERIFY(view->isVisible());
    // Ten pixels taken off each side: the vertices must keep that distance from the edge, not
    // merely be visible.
    const QRectF inside = QRectF(view->rect()).adjusted(10, 10, -10, -10);
    for (const Point& vertex : kDefaultOutline)
        QVERIFY2(inside.contains(view->toScreen(vertex)),
                 (QByteArray::number(vertex.x) + "," + QByteArray::number(vertex.y)).constData());
    // The outline fills the view's height (it is taller than wide here) up to the margin, and y goes up.
    const QPointF bottomLeft = view->toScreen({0, 0});
    // The outline is 435 mm high. Screen y grows downwards and drawing y upwards, so the top must
    // get the smaller screen y.
    const QPointF topLeft = view->toScreen({0, 435});
    QVERIFY(topLeft.y() < bottomLeft.y());
    QVERIFY(bottomLeft.y() - topLeft.y() > 0.85 * view->height());
    // The whole drawing stays in view as the window grows, until the user zooms.
    window_->resize(1300, 900);
    // The new size reaches the view through the event loop, so the check is repeated until it
    // holds or the time runs out.
    QTRY_VERIFY(view->height() > 700);
    QVERIFY(view->toScreen({0, 0}).y() - view->toScreen({0, 435}).y() > 0.85 * view->height());
    // Zooming by hand ends the automatic fit, so the scale read next must survive the window
    // shrinking back.
    view->zoomAt(QPointF(10, 10), 2);
    const double zoomed = view->scale();
    window_->resize(1000, 700);
    QTRY_VERIFY(view->height() < 700);
    QCOMPARE(view->scale(), zoomed);
    // Asking for the extents fits the drawing to the smaller view again; 314,435 is the corner
    // farthest from the origin.
    view->zoomExtents();
    QVERIFY(QRectF(view->rect()).contains(view->toScreen({314, 435})));
}

// In every row the step is the smallest power of ten whose lines lie at least 10 pixels apart. At
// 10 pixels per millimetre a step of 1 mm gives exactly 10 and is kept; at 9 it would give 9, so
// the step becomes 10 mm.
void TestHostWindow::gridSpacingFollowsTheZoom_data() {
    QTest::addColumn<double>("scale"); // pixels per millimetre
    QTest::addColumn<double>("step");  // millimetres between the finer lines
    QTest::newRow("close up") << 50.0 << 1.0;
    QTest::newRow("10 px per mm") << 10.0 << 1.0;
    QTest::newRow("just below") << 9.0 << 10.0;
    QTest::newRow("1 px per mm") << 1.0 << 10.0;
    QTest::newRow("half") << 0.5 << 100.0;
    QTest::newRow("far") << 0.01 << 1000.0;
    // A step of 1e7 mm times 1e-6 is again the limit of 10 pixels, here with numbers where
    // rounding could tip the choice to the neighbouring power.
    QTest::newRow("very far") << 1e-6 << 1e7;
}

void TestHostWindow::gridSpacingFollowsTheZoom() {
    QFETCH(double, scale);
    QFETCH(double, step);
    DrawingView* view = window_->viewOf(&drawings_->at(0));
    // zoomAt takes a factor and not a scale, so the wanted scale is divided by the present one.
    view->zoomAt(view->rect().center(), scale / view->scale());
    QCOMPARE(view->scale(), scale);
    QCOMPARE(view->gridStep(), step);
    QCOMPARE(window_->gridLabel()->text(), QStringLiteral("Сетка %1 мм").arg(millimetres(step)));
}

// The point of the drawing under the cursor must stay there while the scale changes around it, so
// its coordinates are read before and after the wheel event.
void TestHostWindow::wheelZoomsAboutTheCursor() {
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand + kZoomExtentsCommand);
    DrawingView* view = window_->viewOf(&drawing);
    const QPointF cursor(120, 80);
    const Point under = view->toDrawing(cursor);
    const double before = view->scale();
    // An angle delta of 120 is one notch of an ordinary wheel, and one notch forward multiplies
    // the scale by 1.25.
    QWheelEvent wheel(cursor, view->mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view, &wheel);
    QCOMPARE(view->scale(), before * 1.25);
    const Point after = view->toDrawing(cursor);
    QVERIFY(std::abs(after.x - under.x) < 1e-9 && std::abs(after.y - under.y) < 1e-9);
    // Two notches back from the enlarged scale: 1.25 / (1.25 x 1.25) leaves 1 / 1.25, or 0.8 of
    // the scale at the start.
    QWheelEvent back(cursor, view->mapToGlobal(cursor), {}, {0, -240}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(view, &back);
    QVERIFY(std::abs(view->scale() - before / 1.25) < 1e-12 * before);
}

// The left and the middle button pan alike. Each pass compares with the origin it finds at its
// start, so the second is not disturbed by the pan of the first.
void TestHostWindow::draggingPansWithTheDrawing() {
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand + kZoomExtentsCommand);
    DrawingView* view = window_->viewOf(&drawing);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        const QPointF origin = view->toScreen({0, 0});
        sendMouse(view, QEvent::MouseButtonPress, {100, 100}, button, button);
        // Two moves, so that each must add only its own step. From 100,100 by way of 115,90 to
        // 130,120 the total is 30,20; adding the distance from the press each time would give
        // 45,10.
        sendMouse(view, QEvent::MouseMove, {115, 90}, Qt::NoButton, button);
        sendMouse(view, QEvent::MouseMove, {130, 120}, Qt::NoButton, button);
        sendMouse(view, QEvent::MouseButtonRelease, {130, 120}, button, Qt::NoButton);
        // The drawing follows the cursor, down on screen included.
        const QPointF moved = view->toScreen({0, 0}) - origin;
        QVERIFY2(std::abs(moved.x() - 30) < 1e-9 && std::abs(moved.y() - 20) < 1e-9,
                 (QByteArray::number(moved.x()) + "," + QByteArray::number(moved.y())).constData());
    }
    // Moving without a button held does not pan.
    const QPointF origin = view->toScreen({0, 0});
    sendMouse(view, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(view->toScreen({0, 0}), origin);
}

// The label must show whole millimetres or tenths depending on the zoom, in the locale's number
// format, and must be empty once the cursor has left the view.
void TestHostWindow::statusLineShowsTheCursorInMillimetres() {
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand + kZoomExtentsCommand);
    DrawingView* view = window_->viewOf(&drawing);
    // Rounding to a whole pixel moves the point by up to half a pixel in each direction, which is
    // why the values below are compared with a tolerance of 1 mm.
    const QPoint pixel = view->toScreen({314, 394}).toPoint();
    sendMouse(view, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    // The label has several spaces between the two coordinates. Skipping empty parts leaves five:
    // X, its value, Y, its value and the unit.
    const QStringList parts = window_->cursorLabel()->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts[0], QStringLiteral("X"));
    QCOMPARE(parts[2], QStringLiteral("Y"));
    QCOMPARE(parts[4], QStringLiteral("мм"));
    // Whole millimetres at this zoom, where a pixel is less than one; y goes up.
    QVERIFY(view->scale() > 1 && view->scale() < 10);
    // Read back through QLocale, as the label is written for the user's locale.
    QVERIFY2(std::abs(QLocale().toInt(parts[1]) - 314) <= 1, qPrintable(parts[1]));
    QVERIFY2(std::abs(QLocale().toInt(parts[3]) - 394) <= 1, qPrintable(parts[3]));
    // Tenths where a pixel is a tenth of a millimetre or less.
    view->zoomAt(pixel, 20 / view->scale());
    sendMouse(view, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    const QString tenths = window_->cursorLabel()->text();
    // Exactly one decimal in each number, after a comma or a point, since the test runs under more
    // than one locale.
    const QRegularExpression format(QStringLiteral("^X (\\d+[.,]\\d)   Y (\\d+[.,]\\d) мм$"));
    const QRegularExpressionMatch match = format.match(tenths);
    QVERIFY2(match.hasMatch(), qPrintable(tenths));
    QVERIFY(std::abs(QLocale().toDouble(match.captured(1)) - 314) <= 1);
    QVERIFY(std::abs(QLocale().toDouble(match.captured(2)) - 394) <= 1);
    // The event is made by hand because no real cursor leaves the view here.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    QVERIFY(window_->cursorLabel()->text().isEmpty());
}

// A save must write the file, remember its path and mark the drawing as unchanged. The second half
// looks only at which folder is proposed next.
void TestHostWindow::saveWritesTheActiveDrawing() {
    QTemporaryDir folder;
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand);
    log_.answerPath = folder.filePath(QStringLiteral("outline.dxf"));
    window_->saveAction()->trigger();
    QCOMPARE(log_.proposedPaths.size(), 1);
    QVERIFY(log_.proposedPaths[0].endsWith(QStringLiteral("/Чертеж1.dxf")));
    // A missing file has the size 0 too, so this covers both a file that was not written and one
    // left empty.
    QVERIFY(QFileInfo(log_.answerPath).size() > 0);
    QCOMPARE(drawing.savedPath(), log_.answerPath);
    QVERIFY(!drawing.changedSinceSave());
    QVERIFY(log_.errors.isEmpty());
    // The next drawing is proposed in the folder of the last save.
    window_->newAction()->trigger();
    // Cancels the second save: its proposal is recorded, but the drawing must not take over a
    // path.
    log_.answerPath.clear();
    window_->saveAction()->trigger();
    // value(1) gives an empty string when nothing was proposed, so the test then fails on the
    // comparison instead of on an index out of range.
    QCOMPARE(log_.proposedPaths.value(1), folder.filePath(QStringLiteral("Чертеж2.dxf")));
    QVERIFY(drawings_->active()->savedPath().isEmpty());
}

void TestHostWindow::saveFailureIsShownAndKeepsNoPath() {
    QTemporaryDir folder;
    // The folder "missing" is never made, so the file cannot be created inside it.
    log_.answerPath = folder.filePath(QStringLiteral("missing/outline.dxf"));
    window_->saveAction()->trigger();
    QCOMPARE(log_.errors.size(), 1);
    QVERIFY2(log_.errors[0].startsWith(QStringLiteral("Не удалось сохранить файл «")), qPrintable(log_.errors[0]));
    // Had the path been kept, a later open would write to it without asking.
    QVERIFY(drawings_->active()->savedPath().isEmpty());
}

// One drawing goes through five uses of the open command. A path is asked for only in the first
// two, so proposedPaths must stop at 2, while openedFiles grows with each use except the cancelled
// one.
void TestHostWindow::openSavesFirstWhenNeeded() {
    QTemporaryDir folder;
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand(kDefaultOutlineCommand);
    // Never saved, and the user cancels: nothing opens.
    window_->openAction()->trigger();
    QCOMPARE(log_.proposedPaths.size(), 1);
    QVERIFY(log_.openedFiles.isEmpty());
    // Saved on the way.
    log_.answerPath = folder.filePath(QStringLiteral("outline.dxf"));
    window_->openAction()->trigger();
    QCOMPARE(log_.openedFiles, QList<QUrl>{QUrl::fromLocalFile(log_.answerPath)});
    // The size is kept as a measure: with one more polyline the file must have grown, which shows
    // that it was really written again.
    const qint64 saved = QFileInfo(log_.answerPath).size();
    // Unchanged: opened again as it is.
    window_->openAction()->trigger();
    QCOMPARE(log_.proposedPaths.size(), 2);
    QCOMPARE(log_.openedFiles.size(), 2);
    // Changed since: saved again to the same file without a question.
    drawing.sendCommand("_pline\r1,2\r3,4\r\r");
    window_->openAction()->trigger();
    QCOMPARE(log_.proposedPaths.size(), 2);
    QCOMPARE(log_.openedFiles.size(), 3);
    QVERIFY(QFileInfo(log_.answerPath).size() > saved);
    // Removed meanwhile: written again.
    QVERIFY(QFile::remove(log_.answerPath));
    window_->openAction()->trigger();
    // Only the existence of the file tells that it was written again; the saved path and the
    // unchanged drawing alone would not call for a save.
    QVERIFY(QFileInfo::exists(log_.answerPath));
    QCOMPARE(log_.proposedPaths.size(), 2);
    QVERIFY(log_.errors.isEmpty());
}

// The drawing was never saved, so it is first saved to the answered path. That works, and only the
// step after it fails, so exactly one error is expected.
void TestHostWindow::openFailureIsShown() {
    QTemporaryDir folder;
    log_.answerPath = folder.filePath(QStringLiteral("outline.dxf"));
    log_.openSucceeds = false;
    window_->openAction()->trigger();
    QCOMPARE(log_.openedFiles.size(), 1);
    QCOMPARE(log_.errors,
             QStringList{QStringLiteral("Не удалось открыть файл «%1»: на этом компьютере не найдена программа для "
                                        "чертежей DXF.")
                             .arg(log_.answerPath)});
}

namespace {

// Checks the PDF pages of the default outline: the overview and 2 x 2 tiles upright on the paper, each with a scale
// bar of 100 mm in PDF units (points).
void checkOutlinePages(const QString& path, QSizeF paperMm) {
    // The checks in this helper return from the helper alone. The test is then marked as failed,
    // but its caller runs on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<segmentor::print::test::PdfPage> pages = segmentor::print::test::readPdf(file.readAll());
    // One overview page and four tiles.
    QCOMPARE(pages.size(), 5);
    // A point is 1/72 inch and an inch 25.4 mm, so the 210 mm of A4 are about 595.3 points.
    const double pointsPerMm = 72 / 25.4;
    for (const auto& page : pages) {
        // One point of tolerance admits a page box in whole points, such as 595 for 595.3. A page
        // turned on its side would still be far off.
        QVERIFY(std::abs(page.mediaBox.width() - paperMm.width() * pointsPerMm) < 1);
        QVERIFY(std::abs(page.mediaBox.height() - paperMm.height() * pointsPerMm) < 1);
        int bars = 0;
        for (const auto& path : page.paths) {
            for (const auto& subpath : path.subpaths) {
                const QRectF bounds = subpath.boundingRect();
                // The bar is known by its size alone: 100 mm is about 283.46 points and 3 mm about
                // 8.50. With a tolerance of a hundredth of a point, a page scaled even slightly
                // has no such bar, so this is also the check of the 1:1 scale.
                if (path.stroked && std::abs(bounds.height() - 3 * pointsPerMm) < 0.01 &&
                    std::abs(bounds.width() - 100 * pointsPerMm) < 0.01)
                    ++bars;
            }
        }
        QCOMPARE(bars, 1);
    }
}

} // namespace

// Two papers of different shape, so that a printer setting that is ignored in favour of a fixed
// size shows up in the page boxes.
void TestHostWindow::printGivesTheDrawingAtFullScale_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::newRow("A4") << QPageSize::A4 << QSizeF(210, 297);
    QTest::newRow("Letter") << QPageSize::Letter << QSizeF(215.9, 279.4);
}

// Printing goes to the printer the dialog chose, on its paper, at 1:1: here QPrinter's own PDF output.
void TestHostWindow::printGivesTheDrawingAtFullScale() {
    QFETCH(QPageSize::PageSizeId, paper);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    drawings_->at(0).sendCommand(kDefaultOutlineCommand);
    QVERIFY(!window_->printAction()->shortcut().isEmpty());
    // Cancelled, nothing is printed.
    QVERIFY(!window_->printActive());
    QVERIFY(!QFileInfo::exists(path));
    // Until this point choosePrinter was empty, which made the earlier call a cancelled dialog.
    // The function refers to local variables and may only be called while this test runs; init
    // empties it before the next one.
    log_.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(paper));
    };
    window_->printAction()->trigger();
    QVERIFY(log_.errors.isEmpty());
    QFETCH(QSizeF, paperMm);
    checkOutlinePages(path, paperMm);
}

// The second row names a folder that does not exist, so that the same steps end in the error box.
void TestHostWindow::exportPdfWritesTheDrawing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << "outline.pdf" << true;
    QTest::newRow("missing folder") << "missing/outline.pdf" << false;
}

void TestHostWindow::exportPdfWritesTheDrawing() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    QTemporaryDir folder;
    drawings_->at(0).sendCommand(kDefaultOutlineCommand);
    log_.answerPdfPath = folder.filePath(name);
    window_->exportPdfAction()->trigger();
    QCOMPARE(log_.proposedPdfPaths.size(), 1);
    QVERIFY2(log_.proposedPdfPaths[0].endsWith(QStringLiteral("/Чертеж1.pdf")), qPrintable(log_.proposedPdfPaths[0]));
    // With no file written there are no pages to check, so this row ends after the message. The
    // message names the file with the platform's own separators, and what follows the colon is
    // left open.
    if (!written) {
        QCOMPARE(log_.errors.size(), 1);
        QVERIFY2(
            log_.errors[0].startsWith(
                QStringLiteral("Не удалось сохранить файл «%1»: ").arg(QDir::toNativeSeparators(log_.answerPdfPath))),
            qPrintable(log_.errors[0]));
        return;
    }
    QVERIFY(log_.errors.isEmpty());
    // A4 unless the locale measures in inches; both locales of the test use millimetres.
    checkOutlinePages(log_.answerPdfPath, QSizeF(210, 297));
}

// The list may be updated once for each text sent, however many polylines it finishes, and not at
// all when it finishes none.
void TestHostWindow::listIsUpdatedOncePerText_data() {
    QTest::addColumn<int>("present"); // polylines in the drawing before the text
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updates");
    std::string fifty;
    // A space ends an input just as a carriage return does, so the second of the two closing
    // spaces is the empty input that finishes each polyline.
    for (int i = 0; i < 50; ++i)
        fifty += "_pline 1,2 3,4 5,6  ";
    QTest::newRow("50 into an empty drawing") << 0 << fifty << 50 << 1;
    QTest::newRow("50 into a drawing of 300") << 300 << fifty << 50 << 1;
    QTest::newRow("one") << 3 << kDefaultOutlineCommand << 1 << 1;
    QTest::newRow("none") << 3 << kZoomExtentsCommand + kRegenerateCommand << 0 << 0;
    // The refused _circle throws out of sendCommand after two polylines were finished. They stay
    // in the drawing, so the list must still be updated, once.
    QTest::newRow("two, then a refused input")
        << 3 << std::string("_pline 1,2 3,4  _pline 5,6 7,8  _circle ") << 2 << 1;
}

void TestHostWindow::listIsUpdatedOncePerText() {
    QFETCH(int, present);
    QFETCH(std::string, text);
    QFETCH(int, added);
    QFETCH(int, updates);
    Drawing& drawing = drawings_->at(0);
    std::string before;
    for (int i = 0; i < present; ++i)
        before += "_pline 0,0 9,9  ";
    drawing.sendCommand(before);
    // The spy is made after the first polylines are drawn, so their update is not counted.
    QSignalSpy updated(window_.get(), &HostWindow::polylineListUpdated);
    // Only the row with the refused input is meant to throw; what the text did before that is
    // checked below in all rows.
    try {
        drawing.sendCommand(text);
    } catch (const CommandRejected&) {
    }
    QCOMPARE(updated.count(), updates);
    // The list reads as if it had been filled afresh.
    const int count = present + added;
    // An update that only appends must leave the same list as a full refill, so all entries are
    // checked, the older ones too. With 300 present and 50 added, entry 349 must be the current
    // one.
    QComboBox* chooser = window_->polylineChooser();
    // At least one entry, because an empty list holds the placeholder.
    QCOMPARE(chooser->count(), std::max(count, 1));
    for (int i = 0; i < count; ++i)
        QCOMPARE(
            chooser->itemText(i),
            QStringLiteral("Полилиния %1 (вершин: %2)").arg(i + 1).arg(drawing.polylines()[std::size_t(i)].size()));
    QCOMPARE(chooser->currentIndex(), std::max(count - 1, 0));
    QCOMPARE(chooser->isEnabled(), count > 1);
    QCOMPARE(window_->vertexTable()->model()->rowCount(), count > 0 ? int(drawing.polylines().back().size()) : 0);
}

// The view may be painted once for each text that finishes a polyline or changes the view, and not
// at all for a text that does neither.
void TestHostWindow::viewIsPaintedOncePerText_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("paints");
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "_pline 1,2 3,4 5,6  ";
    QTest::newRow("the outline") << kDefaultOutlineCommand << 1;
    QTest::newRow("the zoom to extents") << kZoomExtentsCommand << 1;
    QTest::newRow("the regeneration") << kRegenerateCommand << 1;
    QTest::newRow("the three in one text") << kDefaultOutlineCommand + kZoomExtentsCommand + kRegenerateCommand << 1;
    QTest::newRow("50 polylines") << fifty << 1;
    QTest::newRow("two, then a refused input") << std::string("_pline 1,2 3,4  _pline 5,6 7,8  _circle ") << 1;
    // Only one space at the end, so the empty input is missing and the polyline is not finished:
    // nothing new to paint yet.
    QTest::newRow("a polyline begun") << std::string("_pline 1,2 3,4 ") << 0;
    QTest::newRow("a refused input") << std::string("_circle ") << 0;
    QTest::newRow("empty inputs") << std::string("\r\r  ") << 0;
}

void TestHostWindow::viewIsPaintedOncePerText() {
    QFETCH(std::string, text);
    QFETCH(int, paints);
    Drawing& drawing = drawings_->at(0);
    drawing.sendCommand("_pline 0,0 9,9  ");
    DrawingView* view = window_->viewOf(&drawing);
    // Paints still due from opening the window and from the first polyline are delivered now,
    // before the counter starts.
    settle();
    const PaintCounter painted(view);
    try {
        drawing.sendCommand(text);
    } catch (const CommandRejected&) {
    }
    // Painting waits for the event loop, so the count can be read only after it has run.
    settle();
    QCOMPARE(painted.count, paints);
    // Painted again when asked, so that the count above counts what the event loop does.
    view->update();
    settle();
    QCOMPARE(painted.count, paints + 1);
}

void TestHostWindow::saveProposesDocumentsOrHome_data() {
    QTest::addColumn<bool>("documents"); // whether the home folder has a Documents folder
    QTest::newRow("with documents") << true;
    QTest::newRow("without documents") << false;
}

// The answer path is empty, so the save is cancelled and only the proposed path counts. The home
// folder is declared before the variables and so outlives them: HOME has its old value again
// before the folder is removed.
void TestHostWindow::saveProposesDocumentsOrHome() {
    QFETCH(bool, documents);
    QTemporaryDir home;
    if (documents)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const ScopedVariable homeVariable("HOME", home.path().toLocal8Bit());
    // No user-dirs.dirs but the one under this home.
    const ScopedVariable config("XDG_CONFIG_HOME", QByteArray());
    // The window was made before: the folder is found when the user saves.
    window_->saveActiveAs();
    const QString folder = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
    QCOMPARE(log_.proposedPaths, QStringList{QDir(folder).filePath(QStringLiteral("Чертеж1.dxf"))});
}

// The cases turn on three things: whether anything is unsaved, what the user answers, and whether
// a file is then named for the drawing that has none.
void TestHostWindow::closingAsksAboutUnsavedDrawings_data() {
    QTest::addColumn<bool>("changed"); // whether the second drawing has an unsaved polyline
    QTest::addColumn<HostWindow::QuitAnswer>("answer");
    QTest::addColumn<bool>("pathGiven"); // whether the user names a file when asked for one
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("savePathsAsked");
    QTest::newRow("nothing unsaved") << false << HostWindow::QuitAnswer::Cancel << false << true << 0;
    QTest::newRow("don't save") << true << HostWindow::QuitAnswer::Discard << false << true << 0;
    QTest::newRow("cancel") << true << HostWindow::QuitAnswer::Cancel << false << false << 0;
    // Two drawings are unsaved, yet one path is asked for: the first already has its file.
    QTest::newRow("save") << true << HostWindow::QuitAnswer::Save << true << true << 1;
    // Giving no file name counts as a change of mind, so the window stays open and the work is not
    // lost.
    QTest::newRow("save, then no file named") << true << HostWindow::QuitAnswer::Save << false << false << 1;
}

void TestHostWindow::closingAsksAboutUnsavedDrawings() {
    QFETCH(bool, changed);
    QFETCH(HostWindow::QuitAnswer, answer);
    QFETCH(bool, pathGiven);
    QFETCH(bool, closes);
    QFETCH(int, savePathsAsked);
    QTemporaryDir folder;
    // The first drawing was saved and changed since: it is saved again to its file without a question.
    Drawing& first = drawings_->at(0);
    first.sendCommand(kDefaultOutlineCommand);
    log_.answerPath = folder.filePath(QStringLiteral("first.dxf"));
    QVERIFY(window_->saveActiveAs());
    // The save above asked for a path as well; from here on only the questions raised by closing
    // are counted.
    log_.proposedPaths.clear();
    // The second was never saved; the third stays empty and is not asked about.
    Drawing& second = drawings_->create();
    if (changed) {
        first.sendCommand("_pline 1,2 3,4  ");
        second.sendCommand(kDefaultOutlineCommand);
    }
    drawings_->create();
    log_.answerPath = pathGiven ? folder.filePath(QStringLiteral("second.dxf")) : QString();
    log_.saveAnswer = answer;
    // close() tells whether the window accepted the close, which must agree with its visibility on
    // the next line.
    QCOMPARE(window_->close(), closes);
    QCOMPARE(window_->isVisible(), !closes);
    // One question naming both drawings, in the order of their tabs, and not one question for
    // each.
    const QList<QStringList> questions =
        changed ? QList<QStringList>{{QStringLiteral("Чертеж1"), QStringLiteral("Чертеж2")}} : QList<QStringList>{};
    QCOMPARE(log_.saveQuestions, questions);
    QCOMPARE(log_.proposedPaths.size(), savePathsAsked);
    const bool saved = answer == HostWindow::QuitAnswer::Save;
    // The first drawing is written in both rows that answer Save, even in the one where the second
    // then gets no file and the window stays open.
    QCOMPARE(first.changedSinceSave(), changed && !saved);
    QCOMPARE(second.changedSinceSave(), changed && !(saved && pathGiven));
    QCOMPARE(QFileInfo::exists(folder.filePath(QStringLiteral("second.dxf"))), saved && pathGiven);
    QVERIFY(log_.errors.isEmpty());
}

// Both ways of closing must follow the same rule, so the four cases are repeated for each, which
// makes eight rows.
void TestHostWindow::closingADrawingAsksAboutIt_data() {
    QTest::addColumn<bool>("byTab"); // the tab's close button, or the menu's command for the active drawing
    QTest::addColumn<bool>("changed");
    QTest::addColumn<HostWindow::QuitAnswer>("answer");
    QTest::addColumn<bool>("closes");
    for (const bool byTab : {true, false}) {
        const char* how = byTab ? "tab" : "menu";
        QTest::addRow("%s, unchanged", how) << byTab << false << HostWindow::QuitAnswer::Cancel << true;
        QTest::addRow("%s, don't save", how) << byTab << true << HostWindow::QuitAnswer::Discard << true;
        QTest::addRow("%s, cancel", how) << byTab << true << HostWindow::QuitAnswer::Cancel << false;
        QTest::addRow("%s, save", how) << byTab << true << HostWindow::QuitAnswer::Save << true;
    }
}

// The first drawing is changed in every row but must never be named in the question, and it must
// still be there afterwards.
void TestHostWindow::closingADrawingAsksAboutIt() {
    QFETCH(bool, byTab);
    QFETCH(bool, changed);
    QFETCH(HostWindow::QuitAnswer, answer);
    QFETCH(bool, closes);
    QTemporaryDir folder;
    // Another changed drawing is not asked about: only the one that closes.
    drawings_->at(0).sendCommand(kDefaultOutlineCommand);
    Drawing& closing = drawings_->create();
    if (changed)
        closing.sendCommand(kDefaultOutlineCommand);
    log_.answerPath = folder.filePath(QStringLiteral("closing.dxf"));
    log_.saveAnswer = answer;
    if (byTab) {
        QTabBar* bar = window_->tabs()->tabBar();
        // The cast gives null when the tab has no button on that side, and the check after it ends
        // the test before the click.
        auto* button = qobject_cast<QAbstractButton*>(
            bar->tabButton(window_->tabs()->indexOf(window_->viewOf(&closing)), QTabBar::RightSide));
        QVERIFY(button);
        button->click();
    } else {
        // The menu's command is looked up by its shortcut, so this also shows that the standard
        // key for closing belongs to the command that closes one drawing.
        const QList<QAction*> actions = window_->findChildren<QAction*>();
        const auto close = std::ranges::find_if(
            actions, [](const QAction* action) { return action->shortcut() == QKeySequence(QKeySequence::Close); });
        QVERIFY(close != actions.end());
        (*close)->trigger();
    }
    QCOMPARE(log_.saveQuestions, changed ? QList<QStringList>{{QStringLiteral("Чертеж2")}} : QList<QStringList>{});
    QCOMPARE(drawings_->count(), closes ? 1 : 2);
    // The file appears only for the answer Save; discarding must not leave one behind.
    QCOMPARE(QFileInfo::exists(log_.answerPath), answer == HostWindow::QuitAnswer::Save);
    QVERIFY(log_.errors.isEmpty());
}

void TestHostWindow::placementKeepsClearOfTheCalculator_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    // The usual 1200 x 760, at most 3/5 of the width and 3/4 of the height, 8 pixels from the bottom right corner.
    QTest::newRow("1920 x 1080, panel at the bottom") << QRect(0, 0, 1920, 1050) << QRect(760, 282, 1152, 760);
    // Both limits apply here, rounded down: 3/5 of 1366 is 819 and 3/4 of 738 is 553. The corner
    // then lies at 1366 - 8 - 819 = 539 and 738 - 8 - 553 = 177.
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 738) << QRect(539, 177, 819, 553);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(312, 142, 480, 450);
    // The left edge of the area counts as well: 64 + 1856 - 8 - 1113 = 799. Height is no limit
    // here, as 3/4 of 1080 is 810, more than the usual 760.
    QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << QRect(799, 312, 1113, 760);
    QTest::newRow("second screen on the right") << QRect(1920, 0, 2560, 1440) << QRect(3272, 672, 1200, 760);
    // A screen above the main one has negative coordinates: -1080 + 1080 - 8 - 760 = -768.
    QTest::newRow("screen above") << QRect(0, -1080, 1920, 1080) << QRect(760, -768, 1152, 760);
}

// placementOn works on a rectangle alone, so screens that this computer does not have can be
// tested. On the 1366 wide screen the part to be kept clear ends at x = 455 and the window starts
// at 539.
void TestHostWindow::placementKeepsClearOfTheCalculator() {
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(placementOn(available), placed);
    QVERIFY(available.contains(placed));
    // The calculator's menus, tool bar and the buttons of its section window, at the top left, stay clear.
    QVERIFY(!placed.intersects(QRect(available.topLeft(), QSize(available.width() / 3, available.height() / 4))));
}

void TestHostWindow::windowOpensWhereItWasLeft() {
    // Never closed before: placed by the rule on its screen.
    QCOMPARE(window_->geometry().size().isEmpty(), false);
    // A second window on the same drawings. The first is still open, and init cleared the
    // settings, so there is no stored place to use.
    HostWindow placed(*drawings_);
    QCOMPARE(placed.geometry(), placementOn(placed.screen()->availableGeometry()));
    // Closed somewhere else: opens there again.
    const QRect left(40, 50, 700, 500);
    window_->setGeometry(left);
    // A window system may apply the geometry later, and closing too early could store the old one.
    QTRY_COMPARE(window_->geometry(), left);
    // The only drawing is empty, so nothing is asked and the close goes through.
    QVERIFY(window_->close());
    // A separate window object, so the place can come only from what closing the first one stored.
    HostWindow again(*drawings_);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), left);
}

void TestHostWindow::showingForAClientLeavesTheFocus() {
    // Hidden after it was minimized, as the user may have left it; then shown for a drawing step. The offscreen
    // platform makes every shown window active whatever it is asked, so what is checked here is the request: a show
    // without activation (window systems such as X11 then leave the focus where it is), neither minimized nor hidden.
    window_->showMinimized();
    // Hiding does not undo the minimized state, so a plain show would bring the window back still
    // minimized.
    window_->hide();
    showWithoutTakingFocus(*window_);
    QVERIFY(window_->isVisible());
    QVERIFY(!window_->isMinimized());
    QVERIFY(window_->testAttribute(Qt::WA_ShowWithoutActivating));
}

namespace {

// A menu's items as the user reads them: "caption\tshortcut" for each action and "-" for a separator.
QStringList menuItems(const QMenu* menu) {
    // The shortcuts are written in Qt's portable form here and in item(), so the two texts agree
    // in every locale.
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + QLatin1Char('\t') + action->shortcut().toString());
    return items;
}

// Without a shortcut the caption still ends in a tab, just as menuItems() writes it.
QString item(const char* caption, const QKeySequence& shortcut = {}) {
    return QString::fromUtf8(caption) + QLatin1Char('\t') + shortcut.toString();
}

// The menus of the menu bar by their titles.
QList<QMenu*> barMenus(const HostWindow& window) {
    // Entries of the bar that open no menu are left out, so the result has no null pointers.
    QList<QMenu*> menus;
    for (const QAction* action : window.menuBar()->actions())
        if (action->menu())
            menus << action->menu();
    return menus;
}

} // namespace

// The expected order is part of the test: a command moved within its menu, or a separator moved,
// makes the row fail.
void TestHostWindow::menusHoldTheTableActions_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << QStringLiteral("&Файл")
                          << QStringList{item("&Новый чертёж", QKeySequence::New),
                                         item("Сохранить как &DXF…", Qt::CTRL | Qt::Key_S),
                                         item("&Открыть в программе для DXF"),
                                         item("&Экспорт в PDF…"),
                                         item("&Печать…", QKeySequence::Print),
                                         QStringLiteral("-"),
                                         item("&Закрыть чертёж", QKeySequence::Close),
                                         QStringLiteral("-"),
                                         item("В&ыход", QKeySequence::Quit)};
    QTest::newRow("Edit") << QStringLiteral("&Правка")
                          << QStringList{item("&Копировать вершины", QKeySequence::Copy),
                                         item("Выделить &все вершины", QKeySequence::SelectAll)};
    QTest::newRow("View") << QStringLiteral("&Вид") << QStringList{item("Показать чертёж &целиком", Qt::Key_Home)};
}

// Each menu holds its actions in the table's order, each with its caption and shortcut; every action of the window
// is one row of the table, under a name of its own, and stands in one menu.
void TestHostWindow::menusHoldTheTableActions() {
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    const QList<QMenu*> menus = barMenus(*window_);
    QStringList titles;
    for (const QMenu* menu : menus)
        titles << menu->title();
    QCOMPARE(titles, (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Правка"), QStringLiteral("&Вид")}));
    // The titles were compared above, and a mismatch has already ended the test, so the index is
    // valid here.
    const QMenu* menu = menus[titles.indexOf(title)];
    QCOMPARE(menuItems(menu), items);
    QStringList names;
    int placed = 0;
    for (const QAction* action : window_->findChildren<QAction*>()) {
        // Separators and the entries that stand for a menu are QActions as well, but they are not
        // commands and have no row in the table.
        if (action->isSeparator() || action->menu())
            continue;
        QVERIFY2(!action->objectName().isEmpty(), qPrintable(action->text()));
        names << action->objectName();
        // Counts the menus that hold this action: 0 for one that was forgotten, 2 for one listed
        // twice.
        placed += int(std::ranges::count_if(menus, [action](const QMenu* m) { return m->actions().contains(action); }));
    }
    // Seven commands in File, two in Edit and one in View. A new command needs this number changed
    // together with the table above.
    QCOMPARE(names.size(), 10);
    // removeDuplicates() returns how many names it removed, so 0 means that all were different.
    QCOMPARE(names.removeDuplicates(), 0);
    QCOMPARE(placed, names.size());
}

// With no drawing, only the new drawing and the exit can be chosen; with a drawing, the commands on it; with
// vertices listed, the commands on them too.
void TestHostWindow::actionsAreEnabledByTheirRule() {
    const QStringList always{QStringLiteral("&Новый чертёж"), QStringLiteral("В&ыход")};
    const QStringList onDrawing{QStringLiteral("Сохранить как &DXF…"), QStringLiteral("&Открыть в программе для DXF"),
                                QStringLiteral("&Экспорт в PDF…"),     QStringLiteral("&Печать…"),
                                QStringLiteral("&Закрыть чертёж"),     QStringLiteral("Показать чертёж &целиком")};
    const QStringList onVertices{QStringLiteral("&Копировать вершины"), QStringLiteral("Выделить &все вершины")};
    // Walks the menus from left to right and top to bottom, so the captions come in menu order and
    // the expected lists must be put together the same way.
    auto enabled = [this] {
        QStringList captions;
        for (const QMenu* menu : barMenus(*window_))
            for (const QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled())
                    captions << action->text();
        return captions;
    };
    // In menu order: the new drawing, the five File commands on a drawing, the exit, and last the
    // View command. The two vertex commands are absent because the drawing is still empty.
    QCOMPARE(enabled(), always.first(1) + onDrawing.first(5) + always.last(1) + onDrawing.last(1));
    drawings_->at(0).sendCommand(kDefaultOutlineCommand);
    QCOMPARE(enabled(), always.first(1) + onDrawing.first(5) + always.last(1) + onVertices + onDrawing.last(1));
    // The outline was not saved, so closing asks; with the default answer Cancel the drawing would
    // stay.
    log_.saveAnswer = HostWindow::QuitAnswer::Discard;
    window_->closeAction()->trigger();
    QCOMPARE(enabled(), always);
}

// Each row makes one command fail in its own way. An empty drawn text has a second meaning: the
// test then opens drawings up to the limit instead of drawing.
void TestHostWindow::handlerErrorsReachTheErrorBox_data() {
    QTest::addColumn<QString>("command"); // the action's caption; empty: the window is closed
    QTest::addColumn<std::string>("drawn");
    QTest::addColumn<QString>("answerPath"); // under a temporary folder
    QTest::addColumn<QString>("error");      // the start of the error box's text; "%1": the folder
    // The diagonal spans 100 m each way. Across sheets 210 mm wide that alone takes more than 476
    // columns, far beyond what may be printed.
    const std::string huge = "_pline 0,0 100000,100000  ";
    const QString tooLarge = QStringLiteral("Чертёж слишком велик для печати в масштабе 1:1: ему нужно больше %1 "
                                            "страниц.")
                                 .arg(segmentor::print::kMaxPages);
    // The limit is filled in here, so this text has no "%1" left for the folder.
    QTest::newRow("new drawing beyond the limit")
        << QStringLiteral("&Новый чертёж") << std::string() << QString()
        << QStringLiteral("Открыто слишком много чертежей (можно не более %1)").arg(Drawings::kMaxOpen);
    QTest::newRow("save into a missing folder")
        << QStringLiteral("Сохранить как &DXF…") << kDefaultOutlineCommand << QStringLiteral("missing/a.dxf")
        << QStringLiteral("Не удалось сохранить файл «%1/missing/a.dxf»: ");
    QTest::newRow("open, saved into a missing folder")
        << QStringLiteral("&Открыть в программе для DXF") << kDefaultOutlineCommand << QStringLiteral("missing/a.dxf")
        << QStringLiteral("Не удалось сохранить файл «%1/missing/a.dxf»: ");
    QTest::newRow("print too large") << QStringLiteral("&Печать…") << huge << QString() << tooLarge;
    QTest::newRow("export too large") << QStringLiteral("&Экспорт в PDF…") << huge << QStringLiteral("a.pdf")
                                      << tooLarge;
    QTest::newRow("closing, saved into a missing folder")
        << QString() << kDefaultOutlineCommand << QStringLiteral("missing/a.dxf")
        << QStringLiteral("Не удалось сохранить файл «%1/missing/a.dxf»: ");
}

// An error that a command raises is shown once in the error box, and the window goes on.
void TestHostWindow::handlerErrorsReachTheErrorBox() {
    QFETCH(QString, command);
    QFETCH(std::string, drawn);
    QFETCH(QString, answerPath);
    QFETCH(QString, error);
    QTemporaryDir folder;
    // Filled to the limit, so that the next new drawing is the one refused.
    if (drawn.empty())
        while (drawings_->count() < Drawings::kMaxOpen)
            drawings_->create();
    else
        drawings_->at(0).sendCommand(drawn);
    // Both dialogs get the same answer, since a row uses one or the other. An empty answer stays
    // empty: joined to the folder it would name the folder itself, not a cancelled dialog.
    log_.answerPath = log_.answerPdfPath = answerPath.isEmpty() ? QString() : folder.filePath(answerPath);
    // Needed for the row that closes the window: it must get past the question and on to the save
    // that fails.
    log_.saveAnswer = HostWindow::QuitAnswer::Save;
    // The print row must get past the dialog to reach the page limit. The output goes to a file,
    // so that no real printer is ever used.
    log_.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
    };
    if (command.isEmpty()) {
        QVERIFY(!window_->close());
    } else {
        const QList<QAction*> actions = window_->findChildren<QAction*>();
        const auto found = std::ranges::find_if(actions, [&](const QAction* a) { return a->text() == command; });
        QVERIFY(found != actions.end());
        (*found)->trigger();
    }
    QCOMPARE(log_.errors.size(), 1);
    // Only the texts that name a file still have a place for the folder; arg() on a text without
    // one would print a warning.
    const QString expected = error.contains(QLatin1String("%1")) ? error.arg(folder.path()) : error;
    QVERIFY2(log_.errors[0].startsWith(expected), qPrintable(log_.errors[0]));
    // Also the check for the closing row: a save that fails must leave the window open with its
    // drawing.
    QVERIFY(window_->isVisible());
    // Nothing may be added or lost by the failed command: the limit stays exactly reached, or the
    // one drawing stays.
    QCOMPARE(drawings_->count(), drawn.empty() ? Drawings::kMaxOpen : 1);
    // In the open row this shows that a failed save stops the command before the desktop is asked
    // to open a file that is not there.
    QVERIFY(log_.openedFiles.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
