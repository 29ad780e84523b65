#include "reportfiles.h"

#include "folders.h"
#include "platformfiles.h"

#include "calc/report_file.h"
#include "output/atomic_file.h"
#include "output/read_file.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPlainTextEdit>
#include <QTemporaryFile>
#include <QTextDocument>

#include <stdexcept>

namespace segmentor::ui {

namespace {

QString fullPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void cannotCreate(const QString& path, const QString& reason) {
    fail(QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void tooLong() {
    fail(QStringLiteral("Text exceeds memo capacity"));
}

// Whether a file can be made in the folder, found by making one there and removing it again: on Windows the folder's
// attributes tell nothing of the user's right to write into it.
bool canCreateFilesIn(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("segmentor-XXXXXX.tmp")));
    return probe.open();
}

// Hides the dialog's name-completion lists that are on screen; true when one was.
bool hideCompletionLists(const QFileDialog* dialog) {
    bool hidden = false;
    for (const QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup() && completer->popup()->isVisible()) {
            completer->popup()->hide();
            hidden = true;
        }
    return hidden;
}

} // namespace

QString reportText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

QString readReportFile(const QString& path) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileWithin(systemPath(path), kReportCapacity);
    } catch (const FileError& error) {
        cannotOpen(path, QString::fromStdString(error.what()));
    }
    if (!bytes)
        tooLong();
    return QString::fromStdString(DecodeReportFile(*bytes));
}

void writeReportFile(const QString& path, const QString& text) {
    try {
        WriteFileAtomically(systemPath(path), EncodeReportText(text.toStdString()));
    } catch (const FileError& error) {
        cannotCreate(path, QString::fromStdString(error.what()));
    }
}

bool nameExists(const QString& path) {
    const QFileInfo name(path);
    return name.exists() || name.isSymbolicLink();
}

QString initialSaveFolder(const QString& programFolder, bool portableInstall) {
    if (portableInstall && canCreateFilesIn(programFolder))
        return programFolder;
    return documentsOrHome();
}

QString initialSaveFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return initialSaveFolder(programFolder, !installedCopy(programFolder));
}

QString proposedFileName(const QString& mainWindowText) {
#ifdef Q_OS_WIN
    const QString forbidden = QStringLiteral("/\\:<>\"|?*");
    const auto isForbidden = [&forbidden](QChar c) { return c.unicode() < 0x20 || forbidden.contains(c); };
#else
    const QString forbidden = QStringLiteral("/\\:");
    const auto isForbidden = [&forbidden](QChar c) { return c.isNull() || forbidden.contains(c); };
#endif
    QString name = mainWindowText;
    for (QChar& c : name)
        if (isForbidden(c))
            c = QLatin1Char('_');
    return name;
}

bool runFileDialog(QFileDialog* dialog) {
    // A folder's path typed and confirmed opens the folder in the dialog, which stays open: the list that completed
    // the path has nothing more to offer there. The dialog tells of it only through its model's new root.
    QList<QMetaObject::Connection> opened;
    for (const QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>())
        opened << QObject::connect(model, &QFileSystemModel::rootPathChanged, dialog,
                                   [dialog] { hideCompletionLists(dialog); });
    const bool confirmed = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    for (const QMetaObject::Connection& connection : opened)
        QObject::disconnect(connection);
    // The keyboard goes back to the window that asked, as it does when the dialog closes by itself.
    if (hideCompletionLists(dialog))
        if (QWidget* owner = dialog->parentWidget())
            owner->window()->activateWindow();
    return confirmed;
}

} // namespace segmentor::ui
