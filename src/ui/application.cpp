// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "actiontable.h"
#include "services.h"
#include "widgets.h"

#include "calc/error.h"
#include "calc/parse.h"

#include <QLocale>

#include <exception>

namespace segmentor::ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kAppTitle);
    // Menus, the status bar and the dialogs take the windows' sans family too: a minimal system may have no default
    // sans font, and fontconfig's fallback for "sans-serif" is then a monospaced one.
    QFont font = QApplication::font();
    font.setFamilies(uiFontFamilies());
    setFont(font);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    return true;
}

void TApplication::runHandler(const std::function<void()>& handler) {
    ui::runHandler(
        handler, [](const std::exception& error) { showError(QString::fromUtf8(error.what())); });
}

void TApplication::showError(const QString& message) {
    services().showError(QString::fromStdString(errorBoxText(message.toStdString())));
}

WId nativeTopLevel(const QWidget* widget) {
    return widget ? widget->window()->internalWinId() : 0;
}

char decimalSeparator() {
    return normalizeSeparator(QLocale().decimalPoint().toStdString());
}

} // namespace segmentor::ui
