// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/atomic_file.h"
#include "output/read_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    // What a link leads to is known before its path is: a link to a pipe or a terminal (/dev/stdout) has no path
    // that realpath could give. A link whose file is missing, or one in a loop, fails here with the reason.
    if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &*target.status) != 0)
        failWithErrno();
    if (S_ISDIR(target.status->st_mode))
        throw FileError(EISDIR);
    // A regular file would take the place of a device or a pipe.
    if (!S_ISREG(target.status->st_mode))
        throw FileError(ENOTSUP);
    if (S_ISLNK(status.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            failWithErrno();
        target.path = real;
        std::free(real);
    }
    // Replacing needs only the folder's permission: a file the user may not write is refused as writing it would be.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        failWithErrno();
    return target;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : ".";
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name in the folder still names the open file.
bool stillNamed(int folder, const char* name, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
           sameFile(named, opened);
}

// The temporary file of a write, beside the target: made with the mode of a new file (0666 less the user's mask) and
// locked (flock) by its writer until it has taken the target's place or is removed, so that another write can tell
// it from one that a writer killed meanwhile left behind. The lock is held by a descriptor of its own, which stays
// open after the writing one is closed. Removed unless it took the target's place.
class TemporaryFile {
public:
    // Makes the file and gives the descriptor to write it through.
    explicit TemporaryFile(const std::filesystem::path& target, int& fd) {
        static thread_local std::minstd_rand random(std::random_device{}());
        const std::filesystem::path folder = folderOf(target);
        for (int attempt = 0;; ++attempt) {
            const std::string name = std::string(detail::kTemporaryPrefix) + std::to_string(random() % 1000000000) +
                                     std::string(detail::kTemporarySuffix);
            path_ = folder / name;
            if (faultAt(detail::WriteStep::CreateTemporary))
                failWithErrno();
            fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno != EEXIST || attempt == 100)
                    failWithErrno();
                continue;
            }
            if (lock(fd, folder))
                return;
            ::close(fd); // taken for a left-behind file by another write, which removes it
        }
    }
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
        if (lock_ >= 0)
            ::close(lock_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    // False when another write removed the file before it was locked. A file system without locks leaves it
    // unlocked, as it leaves every other write's: none can then be told from a left-behind one, and none is removed.
    bool lock(int fd, const std::filesystem::path& folder) {
        lock_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock_ < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path_.c_str());
            throw FileError(error);
        }
        if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                return true;
            ::close(std::exchange(lock_, -1));
            return false;
        }
        const Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const bool named = folderFd.get() >= 0 && stillNamed(folderFd.get(), path_.filename().c_str(), fd);
        if (!named)
            ::close(std::exchange(lock_, -1));
        return named;
    }

    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes the temporary files that writes killed before they finished left in the folder: the ones that no writer
// holds locked. A file that cannot be opened or locked, or whose name has come to name another file, stays.
void removeLeftTemporaries(const std::filesystem::path& folder, const std::filesystem::path& own) {
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    const int folderFd = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const char* name = entry->d_name;
        if (!detail::isTemporaryName(std::string_view(name)) || own.filename() == name)
            continue;
        const Descriptor file(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (stillNamed(folderFd, name, file.get()))
            ::unlinkat(folderFd, name, 0);
    }
    ::closedir(entries);
}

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
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        temporary.emplace(target.path, fd);
    } catch (const FileError& error) {
        // A folder that takes no new file at all (/proc says so with ENOENT) has the old file written in place.
        if (!target.status || (error.code() != EACCES && error.code() != EPERM && error.code() != ENOENT))
            throw;
        writeInPlace(target.path, bytes);
        return;
    }
    Descriptor file(fd);
    removeLeftTemporaries(folderOf(target.path), temporary->path());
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
