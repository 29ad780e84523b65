// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/atomic_file.h"
#include "output/read_file.h"
#include "win/system_message.h"
#include "win/utf16.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

namespace segmentor {

namespace {

[[noreturn]] void fail(DWORD code) {
    throw FileError(int(code));
}

[[noreturn]] void failWithLastError() {
    fail(GetLastError());
}

// Whether a test makes this step fail; GetLastError() is then the error it fails with.
bool faultAt(detail::WriteStep step) {
    const detail::WriteFault& fault = detail::writeFault();
    if (fault.failing != step)
        return false;
    SetLastError(DWORD(fault.code));
    return true;
}

// Closes a handle on every path; the writer closes it itself where a failure to close must be seen.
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
    void close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle))
            failWithLastError();
    }

private:
    HANDLE handle_;
};

// The file that a write replaces: the target itself, or the file that a symbolic link as the target points to.
struct Target {
    std::wstring path;
    bool exists = false;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

// The path of the file behind an open handle, links resolved.
std::wstring finalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            failWithLastError();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// Opening the target for writing, and opening it only, finds what the system would refuse: a folder, a read-only
// file, a file the user may not write. A device or a pipe opens, but a file would take its place: it is refused.
Target findTarget(const std::filesystem::path& path) {
    Target target{path.native()};
    const Handle file(CreateFileW(target.path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing of that name: a new file (a missing folder fails when the file is made).
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return target;
        fail(error);
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        fail(ERROR_NOT_SUPPORTED);
    target.exists = true;
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        target.path = finalPath(file.get());
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file.get(), &information))
        target.attributes =
            information.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (target.attributes == 0)
        target.attributes = FILE_ATTRIBUTE_NORMAL;
    return target;
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The temporary file of a write, beside the target, with the old file's attributes. Its writer holds it open, shared
// with nobody, until it has taken the target's place (renamed through that handle) or is removed, so that another
// write can tell it from one that a writer killed meanwhile left behind, which nobody holds.
std::wstring createTemporary(const Target& target, HANDLE& file) {
    static thread_local std::minstd_rand random(std::random_device{}());
    for (int attempt = 0;; ++attempt) {
        const std::wstring name = folderOf(target.path) + win::toUtf16(detail::kTemporaryPrefix) +
                                  std::to_wstring(random() % 1000000000) + win::toUtf16(detail::kTemporarySuffix);
        if (faultAt(detail::WriteStep::CreateTemporary))
            failWithLastError();
        file = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, target.attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return name;
        if (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)
            failWithLastError();
    }
}

// Removes the temporary files that writes killed before they finished left in the folder: the ones that no writer
// holds open, which open here for nobody else and go when closed. A link of such a name is not followed.
void removeLeftTemporaries(const std::wstring& folder, const std::wstring& own) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern =
        folder + win::toUtf16(detail::kTemporaryPrefix) + L"*" + win::toUtf16(detail::kTemporarySuffix);
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!detail::isTemporaryName(std::wstring_view(found.cFileName)) || folder + found.cFileName == own ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const Handle left(CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Removes the temporary file unless it took the target's place; closes it after that.
class TemporaryFile {
public:
    TemporaryFile(std::wstring path, HANDLE handle) : path_(std::move(path)), handle_(handle) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &disposition, sizeof disposition);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& path() const { return path_; }
    Handle& handle() { return handle_; }
    void keep() { path_.clear(); }

private:
    std::wstring path_;
    Handle handle_;
};

// The temporary file, still open, takes the target's place in one step or leaves it as it was.
void replaceWith(TemporaryFile& temporary, const std::wstring& target) {
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    if (faultAt(detail::WriteStep::Replace) ||
        !SetFileInformationByHandle(temporary.handle().get(), FileRenameInfo, rename, DWORD(buffer.size())))
        failWithLastError();
}

// The bytes written and flushed to the disk; the file stays open.
void writeAndFlush(HANDLE file, std::string_view bytes) {
    detail::writeAll(bytes, [file](const char* data, std::size_t size) {
        size = std::min({size, detail::writeFault().writeLimit, std::size_t(1) << 30});
        DWORD written = 0;
        if (faultAt(detail::WriteStep::Write) || !WriteFile(file, data, DWORD(size), &written, nullptr))
            failWithLastError();
        if (written == 0)
            fail(ERROR_WRITE_FAULT);
        return std::size_t(written);
    });
    if (faultAt(detail::WriteStep::Flush) || !FlushFileBuffers(file))
        failWithLastError();
}

// The old file emptied and written again, for a folder that takes no temporary file.
void writeInPlace(const std::wstring& path, std::string_view bytes) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        failWithLastError();
    writeAndFlush(file.get(), bytes);
    file.close();
}

} // namespace

// In the language of the system's other messages (win::systemMessage).
std::string systemErrorText(int code) {
    const std::string text = win::systemMessage(DWORD(code));
    return text.empty() ? "System error " + std::to_string(code) : text;
}

// Renaming replaces the old file in one step or leaves it as it was. ReplaceFileW, which would keep more of the old
// file's properties, can fail with the old file already removed (ERROR_UNABLE_TO_MOVE_REPLACEMENT); the temporary
// file is made with the old file's attributes instead, and takes the folder's permissions as it would.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const Target target = findTarget(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::optional<TemporaryFile> temporary;
    try {
        const std::wstring name = createTemporary(target, handle);
        temporary.emplace(name, handle);
    } catch (const FileError& error) {
        if (!target.exists || DWORD(error.code()) != ERROR_ACCESS_DENIED)
            throw;
        writeInPlace(target.path, bytes);
        return;
    }
    removeLeftTemporaries(folderOf(target.path), temporary->path());
    writeAndFlush(temporary->handle().get(), bytes);
    replaceWith(*temporary, target.path);
    temporary->keep();
    temporary->handle().close();
}

// Binary, so that CR LF, a lone CR and byte 1A are read as they are. Other programs may read the file meanwhile but
// not write it. Only a file on a disk is read: a pipe, the console or a device could keep the window waiting.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::uint64_t limit) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        failWithLastError();
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        fail(ERROR_NOT_SUPPORTED);
    LARGE_INTEGER size{};
    const std::optional<std::uint64_t> knownSize =
        GetFileSizeEx(file.get(), &size) ? std::optional<std::uint64_t>(size.QuadPart) : std::nullopt;
    return detail::readInChunks(knownSize, limit, [&file](char* buffer, std::size_t wanted) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, DWORD(wanted), &got, nullptr))
            failWithLastError();
        return std::size_t(got);
    });
}

detail::WriteFault& detail::writeFault() {
    static thread_local WriteFault fault;
    return fault;
}

} // namespace segmentor
