#include "platformfiles.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace segmentor::ui {

namespace {

[[noreturn]] void fail(DWORD code) {
    throw FileError(int(code));
}

// Closes a handle on every path.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// Whether `path` is `folder` or lies inside it; Windows file names are compared without regard to case.
bool inside(const QString& path, const QString& folder) {
    const QString parent = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString child = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (parent.isEmpty() || !child.startsWith(parent, Qt::CaseInsensitive))
        return false;
    return child.size() == parent.size() || parent.endsWith(QLatin1Char('/')) ||
           child.at(parent.size()) == QLatin1Char('/');
}

} // namespace

// Binary, so that CR LF, a lone CR and byte 1A are read as they are. Other programs may read the file meanwhile but
// not write it. Only a file on a disk is read: a pipe, the console or a device could keep the window waiting.
std::optional<std::string> readFileWithin(const QString& path, qint64 limit) {
    const Handle file(CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        fail(GetLastError());
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        fail(ERROR_NOT_SUPPORTED);
    LARGE_INTEGER size{};
    const std::optional<qint64> knownSize =
        GetFileSizeEx(file.get(), &size) ? std::optional<qint64>(size.QuadPart) : std::nullopt;
    return detail::readInChunks(knownSize, limit, [&file](char* buffer, std::size_t wanted) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, DWORD(wanted), &got, nullptr))
            fail(GetLastError());
        return std::size_t(got);
    });
}

std::filesystem::path systemPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

bool installedCopy(const QString& programFolder, const QStringList& programFilesFolders) {
    if (QFileInfo::exists(QDir(programFolder).filePath(kInstalledMarker)))
        return true;
    for (const QString& folder : programFilesFolders)
        if (inside(programFolder, folder))
            return true;
    return false;
}

QStringList programFilesFolders() {
    QStringList folders;
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86})
        if (const QString folder = knownFolder(id); !folder.isEmpty())
            folders << folder;
    return folders;
}

bool installedCopy(const QString& programFolder) {
    return installedCopy(programFolder, programFilesFolders());
}

} // namespace segmentor::ui
