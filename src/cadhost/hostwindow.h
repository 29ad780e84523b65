// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "point.h"

#include "ui/servicesoverride.h"

#include <QMainWindow>

#include <functional>
#include <span>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QStackedWidget;
class QTabWidget;
class QUrl;

namespace segmentor::cadhost {

class Drawing;
class Drawings;
class DrawingView;
class VertexTable;

// Where the window first opens on a screen whose free area is `available`: its usual size, at most three fifths of
// the width and three quarters of the height, in the bottom right corner, since the calculator's menus, tool bar and
// buttons are at the top left.
QRect placementOn(const QRect& available);

// Shows the window, un-minimized and on top, without taking the keyboard focus from the window the user works in.
void showWithoutTakingFocus(QWidget& window);

// The user's answer to whether changed drawings are saved before they go.
enum class QuitAnswer { Save, Discard, Cancel };

// What the window asks of the desktop. Tests put their own answers in through a ServicesOverride.
struct Services {
    // The file to save to, proposed as `proposed`; empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& proposed)> askSavePath;
    // Opens the file in the program the desktop uses for it; false when there is none.
    std::function<bool(const QUrl& file)> openFile;
    std::function<void(QWidget* parent, const QString& message)> showError;
    // Whether to save the drawings named before they are closed (one drawing, or all as the program ends).
    std::function<QuitAnswer(QWidget* parent, const QStringList& drawings)> askSaveChanges;
    // The PDF file to export to, proposed as `proposed`; empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& proposed)> askPdfPath;
    // Lets the user choose the printer and its paper; false when the user cancels.
    std::function<bool(QWidget* parent, QPrinter& printer)> askPrinter;
};

// The desktop's own dialogs and boxes.
Services systemServices();

// Replaces the services for its own lifetime (see ui::ServicesOverrideOf).
using ServicesOverride = ui::ServicesOverrideOf<Services, systemServices>;

// The services the window uses now: the system's unless an override is alive.
inline const Services& services() {
    return ServicesOverride::inUse();
}

// The program's window: the drawings as tabs (the current tab is the active drawing), the vertex table of the
// active drawing beside them, the cursor position and grid spacing in the status line, and the File menu that
// saves the active drawing as DXF, opens it in the desktop's DXF program and closes it. It opens where the user
// last closed it, or by placementOn; closing it asks first when drawings have changed since they were saved. Its
// actions are made from one table (hostwindow.cpp) by the recipe of ui/actiontable.h, and an error that one of its
// handlers raises goes to the services' error box through the one adapter (ui::runHandler).
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    using QuitAnswer = cadhost::QuitAnswer;

    explicit HostWindow(Drawings& drawings, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    VertexTable* vertexTable() const { return table_; }
    QComboBox* polylineChooser() const { return polylines_; }
    DrawingView* viewOf(const Drawing* drawing) const;
    QLabel* cursorLabel() const { return cursor_; }
    QLabel* gridLabel() const { return grid_; }

    QAction* newAction() const { return new_; }
    QAction* saveAction() const { return save_; }
    QAction* openAction() const { return open_; }
    QAction* closeAction() const { return close_; }
    QAction* copyAction() const { return copy_; }
    QAction* printAction() const { return print_; }
    QAction* exportPdfAction() const { return exportPdf_; }

    // The commands of the menus. Each throws an error worded for the user when it fails, which the handlers shown
    // in the menus bring to the error box.
    // Saves the active drawing to a file the user chooses; false when cancelled.
    bool saveActiveAs();
    // Opens the active drawing in the desktop's DXF program, saving it first when it has no file or has changed.
    void openActiveInDxfProgram();
    // Prints the active drawing at 1:1 on the printer the user chooses, tiled over its paper, with a marking line
    // at each vertex labelled with its height; false when cancelled.
    bool printActive();
    // The same pages as a PDF file the user chooses, on A4 (Letter where the user's locale measures in inches).
    bool exportActivePdf();

signals:
    // The list of the active drawing's polylines was filled again or had polylines added: once for each text.
    void polylineListUpdated();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A member function as a handler of the action table, whose result a menu does not need.
    template <auto command> void run() { (this->*command)(); }
    // Runs a handler through the one adapter: an error it raises goes to the error box.
    void runHandler(const std::function<void()>& handler);
    // One row of the action table.
    struct ActionSpec;
    static std::span<const ActionSpec> actionTable();
    DrawingView* viewAt(int index) const;
    void createActions();
    void buildMenus();
    void buildPanels();
    void addView(Drawing* drawing);
    void removeView(Drawing* drawing);
    void showActive(Drawing* drawing);
    void tabChanged(int index);
    void closeTab(int index);
    void newDrawing();
    void closeActiveDrawing();
    void showPolyline(int index);
    void refreshPolylines();
    void listAddedPolylines(const Drawing* drawing);
    bool mayDiscard(const std::vector<Drawing*>& drawings);
    void closeDrawing(Drawing& drawing);
    bool saveAll(const std::vector<Drawing*>& drawings);
    bool saveActiveToItsFile();
    void copyVertices();
    void selectAllVertices();
    void showActiveExtents();
    void markSelection();
    void showCursor(Point position);
    void showGrid();
    void refreshActions();
    void save(Drawing& drawing, const QString& path);
    QString proposedPath(const Drawing& drawing) const;

    Drawings& drawings_;
    QString saveFolder_;
    QStackedWidget* stack_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* empty_ = nullptr;
    QComboBox* polylines_ = nullptr;
    // How many of the active drawing's polylines the list holds (it holds a placeholder when none).
    int listedPolylines_ = 0;
    VertexTable* table_ = nullptr;
    QLabel* cursor_ = nullptr;
    QLabel* grid_ = nullptr;
    QAction* new_ = nullptr;
    QAction* save_ = nullptr;
    QAction* open_ = nullptr;
    QAction* close_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* print_ = nullptr;
    QAction* exportPdf_ = nullptr;
    QAction* extents_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* selectAll_ = nullptr;
};

} // namespace segmentor::cadhost
