#include "platformfiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace segmentor::ui {

namespace {

[[noreturn]] void failWithErrno() {
    throw FileError(errno);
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
    std::optional<qint64> size;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
        size = status.st_size;
    return detail::readInChunks(size, limit, [&file](char* buffer, std::size_t wanted) {
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, wanted);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                failWithErrno();
        }
    });
}

std::filesystem::path systemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Decided when the program is built: a package installs it, a portable build is unpacked where the user wants it.
bool installedCopy(const QString&) {
    return !SEGMENTOR_PORTABLE;
}

} // namespace segmentor::ui
