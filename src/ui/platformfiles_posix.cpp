#include "platformfiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace segmentor::ui {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

[[noreturn]] void failWithErrno() {
    throw FileAccessError(qt_error_string(errno).toStdString());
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

} // namespace

// Non-blocking, so that a pipe or a terminal with nothing to give reads as empty instead of holding the window.
std::optional<std::string> readFileWithin(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        failWithErrno();
    struct stat status {};
    std::string bytes;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > limit)
            return std::nullopt;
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
            failWithErrno();
        bytes.resize(have + std::size_t(got));
        if (got == 0)
            return bytes;
        if (qint64(bytes.size()) > limit)
            return std::nullopt;
    }
}

QString describe(FileProblem problem) {
    switch (problem) {
    case FileProblem::NoSuchFolder:
        return qt_error_string(ENOENT);
    case FileProblem::NotAFolder:
        return qt_error_string(ENOTDIR);
    case FileProblem::IsAFolder:
        return qt_error_string(EISDIR);
    case FileProblem::AccessDenied:
        break;
    }
    return qt_error_string(EACCES);
}

// Decided when the program is built: a package installs it, a portable build is unpacked where the user wants it.
bool installedCopy(const QString&) {
    return !SEGMENTOR_PORTABLE;
}

} // namespace segmentor::ui
