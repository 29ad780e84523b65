#include "output/atomic_file.h"
#include "output/read_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace segmentor {

namespace {

// GNU's strerror_r gives the text, which need not be in the buffer; the XSI one fills the buffer and gives 0.
[[maybe_unused]] const char* errorText(const char* given, const char*) {
    return given;
}
[[maybe_unused]] const char* errorText(int given, const char* buffer) {
    return given == 0 ? buffer : nullptr;
}

[[noreturn]] void failWithErrno() {
    throw FileError(errno);
}

// Whether a test makes this step fail; errno is then the error it fails with.
bool faultAt(detail::WriteStep step) {
    const detail::WriteFault& fault = detail::writeFault();
    if (fault.failing != step)
        return false;
    errno = fault.code;
    return true;
}

// Closes a file descriptor on every path; close() reports what a delayed write found, so the writer closes it itself.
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
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            failWithErrno();
    }

private:
    int fd_;
};

// SIGXFSZ held back on this thread while it writes, so that a write beyond the file size limit (ulimit -f) fails with
// EFBIG instead of ending the process and every window's unsaved work with it. The kernel sends the signal to the
// thread that wrote, so blocking it there is enough: the process-wide disposition stays as it was for every other
// thread and for the programs this one starts (an ignored signal would stay ignored across exec), and nothing
// changes a setting that another thread may be changing at the same time.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &before_);
    }
    ~FileSizeSignalHeld() {
        if (sigismember(&before_, SIGXFSZ))
            return;
        // The signal that a refused write raised is taken first: unblocked, it would end the process after all.
        const timespec now{};
        while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signal_{};
    sigset_t before_{};
};

// The file that a write replaces: the target itself, or the file that a symbolic link as the target points to.
struct Target {
    std::filesystem::path path;
    std::optional<struct stat> status; // none for a new file
};

Target findTarget(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) // nothing of that name: a new file (a missing folder fails when the file is made)
            return {path, std::nullopt};
        failWithErrno();
    }
    Target target{path, status};
    if (S_ISLNK(status.st_mode)) {
        // A link whose file is missing, or one in a loop, fails here with the reason.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            failWithErrno();
        target.path = real;
        std::free(real);
        if (::stat(target.path.c_str(), &*target.status) != 0)
            failWithErrno();
    }
    if (S_ISDIR(target.status->st_mode))
        throw FileError(EISDIR);
    // A regular file would take the place of a device or a pipe.
    if (!S_ISREG(target.status->st_mode))
        throw FileError(ENOTSUP);
    // Replacing needs only the folder's permission: a file the user may not write is refused as writing it would be.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        failWithErrno();
    return target;
}

// A file of its own beside the target, with the mode of a new file (0666 less the user's mask).
std::filesystem::path createTemporary(const std::filesystem::path& target, int& fd) {
    static thread_local std::minstd_rand random(std::random_device{}());
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path name = folder / ("segmentor-" + std::to_string(random() % 1000000000) + ".tmp");
        if (faultAt(detail::WriteStep::CreateTemporary))
            failWithErrno();
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return name;
        if (errno != EEXIST || attempt == 100)
            failWithErrno();
    }
}

// Removes the temporary file unless it took the target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
};

// The owner first, which may clear the set-user and set-group bits, then the mode. Only the owner's own account and
// root may give a file to its owner; another user keeps at least the group where it is one of theirs.
void keepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM)
            failWithErrno();
        if (::fchown(fd, uid_t(-1), old.st_gid) != 0 && errno != EPERM)
            failWithErrno();
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        failWithErrno();
}

void writeAndFlush(Descriptor& file, std::string_view bytes) {
    detail::writeAll(bytes, [&file](const char* data, std::size_t size) {
        size = std::min(size, detail::writeFault().writeLimit);
        for (;;) {
            if (faultAt(detail::WriteStep::Write))
                failWithErrno();
            const ssize_t written = ::write(file.get(), data, size);
            if (written > 0)
                return std::size_t(written);
            if (written == 0)
                throw FileError(EIO);
            if (errno != EINTR)
                failWithErrno();
        }
    });
    if (faultAt(detail::WriteStep::Flush) || ::fsync(file.get()) != 0)
        failWithErrno();
    file.close();
}

// The folder's entry of the replaced file to the disk too. Some file systems cannot flush a folder; the file's bytes
// are already there, and the rename itself is done, so a failure here is no failure of the write.
void flushFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The old file emptied and written again, for a folder that takes no temporary file.
void writeInPlace(const std::filesystem::path& path, std::string_view bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        failWithErrno();
    writeAndFlush(file, bytes);
}

} // namespace

std::string systemErrorText(int code) {
    char buffer[256] = {};
    const char* text = errorText(::strerror_r(code, buffer, sizeof buffer), buffer);
    return text ? std::string(text) : "Unknown error " + std::to_string(code);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const FileSizeSignalHeld held;
    const Target target = findTarget(path);
    int fd = -1;
    std::optional<TemporaryFile> temporary;
    try {
        temporary.emplace(createTemporary(target.path, fd));
    } catch (const FileError& error) {
        if (!target.status || (error.code() != EACCES && error.code() != EPERM))
            throw;
        writeInPlace(target.path, bytes);
        return;
    }
    Descriptor file(fd);
    if (target.status)
        keepOwnerAndMode(file.get(), *target.status);
    writeAndFlush(file, bytes);
    if (faultAt(detail::WriteStep::Replace) || ::rename(temporary->path().c_str(), target.path.c_str()) != 0)
        failWithErrno();
    temporary->keep();
    flushFolderOf(target.path);
}

// Non-blocking, so that a pipe or a terminal with nothing to give reads as empty instead of holding the window.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::uint64_t limit) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        failWithErrno();
    struct stat status {};
    std::optional<std::uint64_t> size;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
        size = std::uint64_t(status.st_size);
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

detail::WriteFault& detail::writeFault() {
    static thread_local WriteFault fault;
    return fault;
}

} // namespace segmentor
