#include "reportfiles.h"

#include "calc/report_file.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace segmentor::ui {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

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

// Closes a file descriptor on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file, refused as soon as it proves longer than `limit` bytes.
std::string readWithin(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        cannotOpen(path, qt_error_string(errno));
    struct stat status {};
    std::string bytes;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > limit)
            tooLong();
        bytes.reserve(std::size_t(status.st_size) + 1);
    }
    for (;;) {
        const std::size_t have = bytes.size();
        const qint64 wanted = std::min<qint64>(kReadChunk, limit + 1 - qint64(have));
        bytes.resize(have + std::size_t(wanted));
        const ssize_t got = ::read(file.get(), bytes.data() + have, std::size_t(wanted));
        if (got < 0 && errno == EINTR) {
            bytes.resize(have);
            continue;
        }
        if (got < 0)
            cannotOpen(path, qt_error_string(errno));
        bytes.resize(have + std::size_t(got));
        if (got == 0)
            return bytes;
        if (qint64(bytes.size()) > limit)
            tooLong();
    }
}

// Why the target cannot be written, or nothing. The checks come before QSaveFile, which would put a regular file in
// the place of a device or a pipe, and which words some reasons in texts of its own instead of the system's.
QString refusal(const QFileInfo& target) {
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return qt_error_string(ENOENT);
    if (!folder.isDir())
        return qt_error_string(ENOTDIR);
    if (!target.exists())
        return folder.isWritable() ? QString() : qt_error_string(EACCES);
    if (target.isDir())
        return qt_error_string(EISDIR);
    if (!target.isFile())
        return QStringLiteral("Not a regular file");
    if (!target.isWritable() || !folder.isWritable())
        return qt_error_string(EACCES);
    return {};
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
    return QString::fromStdString(DecodeReportFile(readWithin(path, kReportCapacity)));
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
    if (portableInstall && QFileInfo(programFolder).isWritable())
        return programFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString initialSaveFolder() {
    return initialSaveFolder(QCoreApplication::applicationDirPath(), SEGMENTOR_PORTABLE);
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
