// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

#include <exception>
#include <functional>

// The recipe by which every window of the programs makes its actions from a table of rows: header-only, so that the
// CAD host's window uses it without the calculator's window library.
namespace segmentor::ui {

// Shows an error that a handler raised; each window words it and shows it in its own error box.
using HandlerErrorPresenter = std::function<void(const std::exception& error)>;

// The one adapter between a window's handlers and its error box: runs the handler, and an error it raises goes to
// `showError`; the program then goes on. Qt's own event-handling frames are not exception safe, so no error may
// unwind through them (it would leak and could leave a widget half-updated).
inline void runHandler(const std::function<void()>& handler, const HandlerErrorPresenter& showError) {
    try {
        handler();
    } catch (const std::exception& error) {
        showError(error);
    }
}

// A hint "short|long": the tooltip, then the status bar text; one without a bar is both.
inline void applyHint(QAction* action, const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The action of one row of a window's action table: its object name, caption, shortcut and hint (nullptr for none).
inline QAction* makeTableAction(QObject* parent, const char* name, const char* caption, const QKeySequence& shortcut,
                                const char* hint) {
    auto* action = new QAction(QString::fromUtf8(caption), parent);
    action->setObjectName(QLatin1String(name));
    if (hint)
        applyHint(action, QString::fromUtf8(hint));
    action->setShortcut(shortcut);
    return action;
}

// Where a row's action stands in the menus: in its menu, after a separator when the row names one ("" for a separator
// without a name). A menu keeps the order of the table.
template <typename Menu> struct MenuPlace {
    Menu menu;
    const char* separatorBefore = nullptr;
};

// Adds a row's action to its menu, after a separator when the row names one ("" for a separator without a name).
inline void addToMenu(QMenu* menu, QAction* action, const char* separatorBefore) {
    if (separatorBefore)
        menu->addSeparator()->setObjectName(QLatin1String(separatorBefore));
    menu->addAction(action);
}

} // namespace segmentor::ui
