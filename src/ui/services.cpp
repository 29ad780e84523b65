// SPDX-License-Identifier: GPL-3.0-or-later
#include "services.h"

#include "application.h"
#include "printercalibration.h"
#include "reportfiles.h"
#include "templatebox.h"
#include "templatesettings.h"

#include "cad/system_automation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpacerItem>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

namespace segmentor::ui {

namespace {

void showErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok);
    box.exec();
}

void showHintBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok);
    box.exec();
}

#ifdef Q_OS_WIN
// The owner of a box of the system: the top-level window when that is a window of the system (under the offscreen
// platform it is not, and the system would refuse a handle that names no window).
HWND systemOwner(const QWidget* owner) {
    HWND window = HWND(nativeTopLevel(owner));
    return IsWindow(window) ? window : nullptr;
}

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The system's message box, as Windows programs ask: it takes the "\r\n" line breaks as they are.
bool askWithSystemBox(QWidget* owner, const QString& caption, const QString& text) {
    return MessageBoxW(systemOwner(owner), wide(text), wide(caption), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// The shell opens the address with its registered program (default verb, shown normally).
bool openWithDesktop(const QWidget* owner, const QUrl& address) {
    const QString text = address.toString();
    const auto result = ShellExecuteW(systemOwner(owner), nullptr, wide(text), nullptr, nullptr, SW_SHOWNORMAL);
    // The shell reports success by a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
#else
// The room a caption needs in a title bar: its text in a bold face and the window manager's buttons beside it.
int captionWidth(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    constexpr int kTitleButtons = 120;
    return QFontMetrics(bold).horizontalAdvance(caption) + kTitleButtons;
}

bool askWithSystemBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    // A box narrower than its caption would have the caption cut short by the window manager. The box sizes itself
    // to its layout, so the room goes in there.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec() == QMessageBox::Ok;
}

bool openWithDesktop(const QWidget*, const QUrl& address) {
    return QDesktopServices::openUrl(address);
}
#endif

bool askPrinterInDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать шаблона"));
    return dialog.exec() == QDialog::Accepted;
}

// Qt's preview, whose Print button asks for the printer through the services, as every print of the program does:
// the button's own command (Qt's print dialog, or on Windows a PDF file for a printer that writes one) is replaced.
bool showPreviewDialog(QWidget* parent, QPrinter& printer, const QString& title,
                       const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != print)
            continue;
        QObject::disconnect(action, &QAction::triggered, &dialog, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &printer, preview] {
            if (!services().askPrinter(&dialog, printer))
                return;
            preview->print();
            dialog.accept();
        });
    }
    return dialog.exec() == QDialog::Accepted;
}

// Qt's save dialog (on Windows the system's), whose default extension follows the file type chosen.
SavedFile askSaveInDialog(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList captions;
    for (const FileType& type : request.fileTypes)
        captions << type.caption;
    dialog.setNameFilters(captions);
    const auto useExtensionOf = [&dialog, &request](const QString& caption) {
        for (const FileType& type : request.fileTypes)
            if (type.caption == caption)
                dialog.setDefaultSuffix(type.extension);
    };
    useExtensionOf(captions.value(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useExtensionOf);
    dialog.setDirectory(request.folder);
    dialog.selectFile(request.name);
    const QString path = chooseFileToSave(&dialog);
    return {path, dialog.selectedNameFilter()};
}

// Made when a window first needs it, and released while the application still exists: the system's automation keeps
// its connections with the application.
cad::Automation& systemAutomation() {
    static std::unique_ptr<cad::Automation> instance;
    if (!instance) {
        instance = cad::makeSystemAutomation();
        qAddPostRoutine([] { instance.reset(); });
    }
    return *instance;
}

} // namespace

Services systemServices() {
    Services system;
    system.showError = showErrorBox;
    system.askOkCancel = askWithSystemBox;
    system.showHint = showHintBox;
    system.openUrl = openWithDesktop;
    system.automation = systemAutomation;
    system.askTemplateOptions = askTemplateOptionsInBox;
    system.showPrintPreview = showPreviewDialog;
    system.askPrinter = askPrinterInDialog;
    system.askSaveFile = askSaveInDialog;
    system.askMeasuredLengths = askMeasuredLengthsInBox;
    // Found once a run: whether the program's folder takes files is tried by making one there, which every new section
    // window's reading of its settings would otherwise repeat.
    system.settingsFile = [] {
        static const QString path = settingsFilePath();
        return path;
    };
    return system;
}

} // namespace segmentor::ui
