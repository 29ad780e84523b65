// SPDX-License-Identifier: GPL-3.0-or-later
// The one atomic file writer, on real files in a temporary folder, with the system's own failures where a test can
// bring them about and with the writer's seam where it cannot.

#include "output/atomic_file.h"
#include "qtbridge/convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

using segmentor::FileError;
using segmentor::systemErrorText;
using segmentor::writeFileAtomically;
using segmentor::detail::WriteStep;
using segmentor::qtbridge::toPath;

Q_DECLARE_METATYPE(WriteStep)

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The reason that the write gives, or an empty text when it succeeds.
QString writeFailure(const QString& path, const QByteArray& bytes) {
    try {
        writeFileAtomically(toPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const FileError& error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

QString reason(int code) {
    return QString::fromStdString(systemErrorText(code));
}

// Every entry of the folder, hidden ones included: a temporary file left behind shows here.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A text long enough to take many writes of a few bytes, each line numbered so that a lost piece shows.
QByteArray lines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    return text;
}

// The fault that the writer's seam puts in the way of this thread's writes, removed again on every path.
class Fault {
public:
    Fault(std::optional<WriteStep> failing, int code,
          std::size_t writeLimit = std::numeric_limits<std::size_t>::max()) {
        segmentor::detail::writeFault() = {failing, code, writeLimit};
    }
    ~Fault() { segmentor::detail::writeFault() = {}; }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

#ifdef Q_OS_WIN
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kAccessDenied = EACCES;

mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// In a mount namespace of its own, made by a user namespace where the user may not make one: a file system over the
// folder, with an old file on it, mounted again read-only. False when the system allows neither.
bool mountReadOnlyOver(const std::string& folder) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    const std::string old = folder + "/old";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("segmentor-test", folder.c_str(), "tmpfs", 0, nullptr) != 0)
        return false;
    const int fd = ::open(old.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return writeText(old.c_str(), "old") &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// What a symbolic link holds, or an empty text for anything else.
QString linkText(const QString& path) {
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length > 0 ? QFile::decodeName(QByteArray(text, length)) : QString();
}
#endif

} // namespace

class TstOutput : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;

    QString path(const QString& name) const { return folder->filePath(name); }
#ifndef Q_OS_WIN
    int pipe_[2] = {-1, -1}; // a pipe that a test made, closed after it
#endif

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    void cleanup() {
#ifndef Q_OS_WIN
        for (int& fd : pipe_)
            if (fd >= 0)
                ::close(std::exchange(fd, -1));
#endif
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        folder.reset();
    }

    void writesTheWholeText_data() {
        QTest::addColumn<QByteArray>("old"); // "<none>" for a new file
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a new file") << QByteArray("<none>") << lines(3);
        QTest::newRow("a longer file replaced by a shorter one") << lines(1000) << lines(2);
        QTest::newRow("a shorter file replaced by a longer one") << lines(2) << lines(100000);
        QTest::newRow("emptied") << lines(2) << QByteArray();
        QTest::newRow("every byte") << QByteArray("x") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return all;
        }();
    }

    void writesTheWholeText() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        const QString target = path(QStringLiteral("отчет.txt"));
        if (old != "<none>")
            writeBytes(target, old);
        QCOMPARE(writeFailure(target, bytes), QString());
        QCOMPARE(readBytes(target), bytes);
        QCOMPARE(entries(folder->path()), QStringList{QStringLiteral("отчет.txt")});
    }

    // A system may write fewer bytes than it is given; the writer goes on until all of them are written.
    void shortWritesAreCompleted_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("one byte a write") << 1;
        QTest::newRow("seven bytes a write") << 7;
    }

    void shortWritesAreCompleted() {
        QFETCH(int, limit);
        const QString target = path(QStringLiteral("short.txt"));
        writeBytes(target, "old");
        const Fault fault(std::nullopt, 0, std::size_t(limit));
        QCOMPARE(writeFailure(target, lines(500)), QString());
        QCOMPARE(readBytes(target), lines(500));
        QCOMPARE(entries(folder->path()), QStringList{QStringLiteral("short.txt")});
    }

    // Whichever step fails, the reason is that step's own, the old file stays as it was and no temporary file stays.
    void aFailedStepKeepsTheOldFile_data() {
        QTest::addColumn<WriteStep>("step");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("oldFile");
#ifdef Q_OS_WIN
        QTest::newRow("a write-protected medium") << WriteStep::CreateTemporary << int(ERROR_WRITE_PROTECT) << true;
        QTest::newRow("a full disk") << WriteStep::Write << int(ERROR_DISK_FULL) << true;
        QTest::newRow("a full disk, no old file") << WriteStep::Write << int(ERROR_DISK_FULL) << false;
        QTest::newRow("a flush that fails") << WriteStep::Flush << int(ERROR_WRITE_FAULT) << true;
        QTest::newRow("a file that cannot be replaced") << WriteStep::Replace << int(ERROR_SHARING_VIOLATION) << true;
#else
        // A read-only mount refuses the temporary file with its own reason, not a permission's.
        QTest::newRow("a read-only mount") << WriteStep::CreateTemporary << EROFS << true;
        QTest::newRow("a read-only mount, no old file") << WriteStep::CreateTemporary << EROFS << false;
        QTest::newRow("no room for the temporary file") << WriteStep::CreateTemporary << ENOSPC << true;
        QTest::newRow("a full disk") << WriteStep::Write << ENOSPC << true;
        QTest::newRow("a full disk, no old file") << WriteStep::Write << ENOSPC << false;
        QTest::newRow("a flush that fails") << WriteStep::Flush << EIO << true;
        QTest::newRow("a file that cannot be replaced") << WriteStep::Replace << EBUSY << true;
#endif
        QTest::newRow("no folder permission, no old file") << WriteStep::CreateTemporary << kAccessDenied << false;
    }

    void aFailedStepKeepsTheOldFile() {
        QFETCH(WriteStep, step);
        QFETCH(int, code);
        QFETCH(bool, oldFile);
        const QString target = path(QStringLiteral("target.txt"));
        if (oldFile)
            writeBytes(target, "old\r\n");
        const QStringList before = entries(folder->path());
        const Fault fault(step, code);
        QCOMPARE(writeFailure(target, lines(100)), reason(code));
        QCOMPARE(entries(folder->path()), before);
        if (oldFile)
            QCOMPARE(readBytes(target), QByteArray("old\r\n"));
    }

    // A folder takes no new file but the file itself may be written: it is written in place, the same file.
    void aFolderThatTakesNoNewFileHasTheFileWrittenInPlace_data() {
        QTest::addColumn<bool>("realFolder"); // a folder without write permission, or the seam's refusal
        QTest::addColumn<int>("code");
        QTest::newRow("the folder refuses the temporary file") << false << kAccessDenied;
#ifndef Q_OS_WIN
        QTest::newRow("the system forbids the temporary file") << false << EPERM;
        QTest::newRow("a folder without write permission") << true << EACCES;
#endif
    }

    void aFolderThatTakesNoNewFileHasTheFileWrittenInPlace() {
        QFETCH(bool, realFolder);
        QFETCH(int, code);
        const QString target = path(QStringLiteral("target.txt"));
        writeBytes(target, lines(1000));
#ifndef Q_OS_WIN
        const ino_t inode = inodeOf(target);
#endif
        std::optional<Fault> fault;
        if (realFolder) {
            QVERIFY(QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
#ifndef Q_OS_WIN
            if (::geteuid() == 0)
                QSKIP("root may make files in any folder, whatever its permissions say");
#endif
        } else {
            fault.emplace(WriteStep::CreateTemporary, code);
        }
        QCOMPARE(writeFailure(target, "new\r\n"), QString());
        QCOMPARE(readBytes(target), QByteArray("new\r\n"));
        QCOMPARE(entries(folder->path()), QStringList{QStringLiteral("target.txt")});
#ifndef Q_OS_WIN
        QCOMPARE(inodeOf(target), inode);
#endif
    }

    // Nothing that is no regular file is replaced by one; a file the user may not write is not replaced either.
    void whatIsNoWritableFileIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
#ifdef Q_OS_WIN
        QTest::newRow("a folder") << "folder" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("the null device") << "\\\\.\\NUL" << int(ERROR_NOT_SUPPORTED);
        QTest::newRow("a read-only file") << "readonly" << int(ERROR_ACCESS_DENIED);
#else
        QTest::newRow("a folder") << "folder" << EISDIR;
        QTest::newRow("the null device") << "/dev/null" << ENOTSUP;
        QTest::newRow("a pipe") << "fifo" << ENOTSUP;
        QTest::newRow("a link to the null device") << "link to /dev/null" << ENOTSUP;
        // /dev/stdout of a program whose output goes into a pipe: a link to a link that names no file.
        QTest::newRow("a pipe through /dev/fd") << "/dev/fd of a pipe" << ENOTSUP;
        QTest::newRow("a dangling link") << "dangling" << ENOENT;
        QTest::newRow("a link loop") << "loop" << ELOOP;
        QTest::newRow("a file in a file") << "file in a file" << ENOTDIR;
        QTest::newRow("a missing folder") << "missing folder" << ENOENT;
        QTest::newRow("a read-only file") << "readonly" << EACCES;
#endif
    }

    void whatIsNoWritableFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QString target = path(QStringLiteral("target"));
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == u"readonly"_s) {
            writeBytes(target, "old");
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
            if (QFile(target).open(QIODevice::WriteOnly | QIODevice::Append))
                QSKIP("this user may write any file");
#ifndef Q_OS_WIN
        } else if (kind == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (kind == u"link to /dev/null"_s) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
        } else if (kind == u"/dev/fd of a pipe"_s) {
            QCOMPARE(::pipe(pipe_), 0);
            target = QStringLiteral("/dev/fd/%1").arg(pipe_[1]);
        } else if (kind == u"dangling"_s) {
            QVERIFY(QFile::link(QStringLiteral("nothing"), target));
        } else if (kind == u"loop"_s) {
            QVERIFY(QFile::link(QStringLiteral("target"), target));
        } else if (kind == u"file in a file"_s) {
            writeBytes(path(QStringLiteral("plain")), "old");
            target = path(QStringLiteral("plain/target"));
        } else if (kind == u"missing folder"_s) {
            target = path(QStringLiteral("missing/target"));
#endif
        } else {
            target = kind;
        }
        const QStringList before = entries(folder->path());
        const QFileInfo was(target);
        QCOMPARE(writeFailure(target, "new"), reason(code));
        QCOMPARE(entries(folder->path()), before);
        const QFileInfo now(target);
        QCOMPARE(now.isFile(), was.isFile());
        QCOMPARE(now.isDir(), was.isDir());
        QCOMPARE(now.isSymLink(), was.isSymLink());
        if (was.isFile() && !was.isSymLink())
            QCOMPARE(readBytes(target), QByteArray("old"));
#ifndef Q_OS_WIN
        QCOMPARE(modeOf(QStringLiteral("/dev/null")) & S_IFMT, mode_t(S_IFCHR));
#endif
    }

#ifndef Q_OS_WIN
    // A symbolic link as the target stays a link; the file it points to is replaced, in its own folder.
    void aLinkKeepsPointingToTheReplacedFile_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("pointsTo");
        QTest::addColumn<QString>("file");
        QTest::newRow("beside its file") << "link.txt"
                                         << "real.txt"
                                         << "real.txt";
        QTest::newRow("to a file in another folder") << "link.txt"
                                                     << "other/real.txt"
                                                     << "other/real.txt";
        QTest::newRow("from another folder") << "other/link.txt"
                                             << "../real.txt"
                                             << "real.txt";
        QTest::newRow("through a second link") << "link.txt"
                                               << "other/link2.txt"
                                               << "real.txt";
    }

    void aLinkKeepsPointingToTheReplacedFile() {
        QFETCH(QString, link);
        QFETCH(QString, pointsTo);
        QFETCH(QString, file);
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("other")));
        QVERIFY(QFile::link(QStringLiteral("../real.txt"), path(QStringLiteral("other/link2.txt"))));
        writeBytes(path(file), "old");
        QVERIFY(QFile::link(pointsTo, path(link)));
        const QStringList before = entries(folder->path()) + entries(path(QStringLiteral("other")));
        QCOMPARE(writeFailure(path(link), "new"), QString());
        QCOMPARE(linkText(path(link)), pointsTo);
        QCOMPARE(readBytes(path(file)), QByteArray("new"));
        QCOMPARE(entries(folder->path()) + entries(path(QStringLiteral("other"))), before);
    }

    // A read-only mount gives its own reason, for a file that is there and for a new one alike: the reason of the
    // step that failed, not a permission's. Made in a child process, whose mounts end with it.
    void aReadOnlyMountGivesItsReason() {
        int results[2];
        QCOMPARE(::pipe(results), 0);
        const std::string mountPoint = toPath(folder->path()).native();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(results[0]);
            std::string said = "<no mount>";
            if (mountReadOnlyOver(mountPoint))
                said = writeFailure(folder->filePath(QStringLiteral("old")), "new").toStdString() + "\n" +
                       writeFailure(folder->filePath(QStringLiteral("new")), "new").toStdString();
            const bool written = ::write(results[1], said.data(), said.size()) == ssize_t(said.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(results[1]);
        QByteArray said;
        char buffer[512];
        for (ssize_t got; (got = ::read(results[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, got);
        ::close(results[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (said == "<no mount>")
            QSKIP("this system lets no test mount a file system");
        QCOMPARE(QString::fromUtf8(said), reason(EROFS) + QLatin1Char('\n') + reason(EROFS));
    }

    // The new file has the old one's mode; a read-only file that root may write stays read-only.
    void theModeIsKept_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("640") << 0640;
        QTest::newRow("600") << 0600;
        QTest::newRow("755") << 0755;
        QTest::newRow("444") << 0444;
        QTest::newRow("set-user 4755") << 04755;
        QTest::newRow("set-group 2755") << 02755;
        QTest::newRow("sticky 1755") << 01755;
        QTest::newRow("all three 7750") << 07750;
    }

    void theModeIsKept() {
        QFETCH(int, mode);
        const QString target = path(QStringLiteral("target"));
        writeBytes(target, "old");
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        if (int(modeOf(target) & 07777) != mode)
            QSKIP("the system keeps no such bit on this user's file");
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
            QSKIP("this user may not write the file: refused, as a read-only file is");
        QCOMPARE(writeFailure(target, "new"), QString());
        QCOMPARE(readBytes(target), QByteArray("new"));
        QCOMPARE(int(modeOf(target) & 07777), mode);
    }

    // A file of the system's own that no write can change gives the system's reason, as a plain write of it does, not
    // the reason of a temporary file that its folder cannot take.
    void aSystemFileGivesTheSystemsReason() {
        const char* file = "/proc/version";
        if (::access(file, F_OK) != 0)
            QSKIP("this system has no /proc");
        int expected = 0;
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            expected = errno;
        } else {
            if (::write(fd, "new", 3) < 0)
                expected = errno;
            ::close(fd);
        }
        QVERIFY(expected != 0);
        QCOMPARE(writeFailure(QString::fromLatin1(file), "new"), reason(expected));
    }

    // A write killed before it finished leaves its temporary file; the next write in the folder removes it, but not
    // while its writer lives.
    void aKilledWritersTemporaryFileIsRemovedByTheNextWrite() {
        const QString target = path(QStringLiteral("target"));
        writeBytes(target, "old");
        const pid_t writer = ::fork();
        if (writer == 0) {
            // One byte a write: the file grows slowly enough to be caught half written.
            const Fault fault(std::nullopt, 0, 1);
            writeFailure(target, QByteArray(64 * 1024 * 1024, 'x'));
            ::_exit(0);
        }
        const auto temporaries = [this] { return entries(folder->path()).filter(QStringLiteral(".tmp")); };
        QTRY_VERIFY_WITH_TIMEOUT(!temporaries().isEmpty() && QFileInfo(path(temporaries().constFirst())).size() > 0,
                                 20000);
        // While the writer lives, its temporary file is its own: another write leaves it.
        QCOMPARE(writeFailure(path(QStringLiteral("other")), "new"), QString());
        QCOMPARE(temporaries().size(), 1);
        QCOMPARE(::kill(writer, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(writer, &status, 0), writer);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(temporaries().size(), 1);
        QCOMPARE(readBytes(target), QByteArray("old"));
        QCOMPARE(writeFailure(path(QStringLiteral("other")), "newer"), QString());
        QCOMPARE(entries(folder->path()), (QStringList{QStringLiteral("other"), QStringLiteral("target")}));
    }

    // Root may keep a file's owner and group; anyone else keeps what they may of them.
    void theOwnerIsKept() {
        if (::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        const QString target = path(QStringLiteral("target"));
        writeBytes(target, "old");
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 4321, 8765), 0);
        QCOMPARE(writeFailure(target, "new"), QString());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_uid, uid_t(4321));
        QCOMPARE(status.st_gid, gid_t(8765));
    }

    // Beyond the file size limit (ulimit -f) the write fails with its reason and the process goes on, with the
    // signal's disposition and this thread's signal mask as they were.
    void theFileSizeLimitFailsTheWrite_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replacing") << false;
        QTest::newRow("in place") << true;
    }

    void theFileSizeLimitFailsTheWrite() {
        QFETCH(bool, inPlace);
        const QString target = path(QStringLiteral("target"));
        writeBytes(target, "old");
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto restore = qScopeGuard([&limit] { ::setrlimit(RLIMIT_FSIZE, &limit); });
        rlimit small = limit;
        small.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::optional<Fault> fault;
        if (inPlace)
            fault.emplace(WriteStep::CreateTemporary, EACCES);
        QCOMPARE(writeFailure(target, lines(100)), reason(EFBIG));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QCOMPARE(entries(folder->path()), QStringList{QStringLiteral("target")});
        // In place, the old text is gone with the failure; what was written before it stays.
        QCOMPARE(readBytes(target), inPlace ? lines(100).left(100) : QByteArray("old"));
        struct sigaction action {};
        QCOMPARE(::sigaction(SIGXFSZ, nullptr, &action), 0);
        QVERIFY(action.sa_handler == SIG_DFL);
        sigset_t mask;
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
        QVERIFY(!sigismember(&mask, SIGXFSZ));
        sigset_t pending;
        QCOMPARE(::sigpending(&pending), 0);
        QVERIFY(!sigismember(&pending, SIGXFSZ));
    }
#endif

    // Only the temporary files of writes that are gone are removed: one that a writer holds locked stays, and so do
    // files of other names.
    void onlyLeftTemporaryFilesAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left behind") << "segmentor-123.tmp" << false << true;
        QTest::newRow("held by a writer") << "segmentor-123.tmp" << true << false;
        QTest::newRow("another program's") << "segmentor-abc.tmp" << false << false;
        QTest::newRow("another extension") << "segmentor-123.txt" << false << false;
        QTest::newRow("no number") << "segmentor-.tmp" << false << false;
    }

    void onlyLeftTemporaryFilesAreRemoved() {
        QFETCH(QString, name);
        QFETCH(bool, locked);
        QFETCH(bool, removed);
        writeBytes(path(name), "left");
#ifdef Q_OS_WIN
        // A writer holds its file open for nobody else.
        const HANDLE held = locked ? CreateFileW(toPath(path(name)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr)
                                   : nullptr;
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const auto close = qScopeGuard([held] {
            if (held)
                CloseHandle(held);
        });
#else
        // A writer holds its file locked; an open file that nobody locks is no writer's.
        const int held = ::open(QFile::encodeName(path(name)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        const auto close = qScopeGuard([held] { ::close(held); });
        if (locked)
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
#endif
        QCOMPARE(writeFailure(path(QStringLiteral("target")), "new"), QString());
        QCOMPARE(entries(folder->path()).contains(name), !removed);
        QCOMPARE(readBytes(path(QStringLiteral("target"))), QByteArray("new"));
    }

    // The reason is the system's own text for the code, in the user's language.
    void theReasonIsTheSystems() {
#ifdef Q_OS_WIN
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        const QString expected = QString::fromWCharArray(text, int(length)).trimmed();
        LocalFree(text);
        QCOMPARE(reason(ERROR_ACCESS_DENIED), expected);
#else
        QCOMPARE(reason(EACCES), QString::fromLocal8Bit(std::strerror(EACCES)));
        const bool russian = qgetenv("LC_ALL").startsWith("ru_RU");
        QCOMPARE(reason(EACCES) == QStringLiteral("Permission denied"), !russian);
#endif
        QVERIFY(!reason(kAccessDenied).endsWith(QLatin1Char('\n')));
        QCOMPARE(FileError(kAccessDenied).code(), kAccessDenied);
    }
};

QTEST_GUILESS_MAIN(TstOutput)
#include "tst_output.moc"
