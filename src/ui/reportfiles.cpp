#include "reportfiles.h"

#include "folders.h"
#include "platformfiles.h"

#include "calc/report_file.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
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

// Why the target cannot be written, or nothing. The checks come before QSaveFile, which would put a regular file in
// the place of a device or a pipe, and which words some reasons in texts of its own instead of the system's.
QString refusal(const QFileInfo& target) {
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return describe(FileProblem::NoSuchFolder);
    if (!folder.isDir())
        return describe(FileProblem::NotAFolder);
    if (target.exists()) {
        if (target.isDir())
            return describe(FileProblem::IsAFolder);
        if (!target.isFile())
            return QStringLiteral("Not a regular file");
        if (!target.isWritable())
            return describe(FileProblem::AccessDenied);
    }
    return canCreateFilesIn(folder.absoluteFilePath()) ? QString() : describe(FileProblem::AccessDenied);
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
        bytes = readFileWithin(path, kReportCapacity);
    } catch (const FileAccessError& error) {
        cannotOpen(path, QString::fromStdString(error.what()));
    }
    if (!bytes)
        tooLong();
    return QString::fromStdString(DecodeReportFile(*bytes));
}

void writeReportFile(const QString& path, const QString& text) {
    if (const QString reason = refusal(QFileInfo(path)); !reason.isEmpty())
        cannotCreate(path, reason);
    const std::string bytes = EncodeReportText(text.toStdString());
    // Unbuffered, so that every short write is seen here: a buffered one can lose the end of the text unnoticed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotCreate(path, file.errorString());
    for (std::size_t written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.data() + written, qint64(bytes.size() - written));
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            cannotCreate(path, reason);
        }
        written += std::size_t(n);
    }
    if (!file.commit())
        cannotCreate(path, file.errorString());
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
    const bool confirmed = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    for (const QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup() && completer->popup()->isVisible()) {
            completer->popup()->hide();
            // The keyboard goes back to the window that asked, as it does when the dialog closes by itself.
            if (QWidget* owner = dialog->parentWidget())
                owner->window()->activateWindow();
        }
    return confirmed;
}

} // namespace segmentor::ui
