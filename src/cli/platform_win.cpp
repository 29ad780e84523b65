// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/platform.h"

#include "cli/arguments.h"
#include "output/file_error.h"
#include "win/utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>

namespace segmentor::cli {

namespace {

[[noreturn]] void failWithLastError() {
    throw FileError(int(GetLastError()));
}

HANDLE handleOf(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

// The console behind the handle, or null when it goes to a file or a pipe.
HANDLE consoleOf(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void writeConsoleText(HANDLE console, const std::wstring& text) {
    // Older consoles refuse a single write much larger than this.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t done = 0; done < text.size();) {
        const DWORD wanted = DWORD(std::min(kChunk, text.size() - done));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + done, wanted, &written, nullptr))
            failWithLastError();
        if (written == 0)
            throw FileError(ERROR_WRITE_FAULT);
        done += written;
    }
}

void writeBytes(HANDLE handle, std::string_view bytes) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        throw FileError(ERROR_INVALID_HANDLE);
    while (!bytes.empty()) {
        const DWORD wanted = DWORD(std::min<std::size_t>(bytes.size(), std::size_t(1) << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr))
            failWithLastError();
        if (written == 0)
            throw FileError(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
}

void writeStream(StandardStream stream, std::string_view bytes, UINT codePage) {
    const HANDLE handle = handleOf(stream);
    if (const HANDLE console = consoleOf(handle))
        writeConsoleText(console, win::toUtf16(bytes, codePage));
    else
        writeBytes(handle, bytes);
}

} // namespace

// The system's reasons come in the user's language by themselves; the streams are only made binary.
void prepareProcess() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void writeStandard(StandardStream stream, std::string_view bytes, OutputEncoding encoding) {
    writeStream(stream, bytes, encoding == OutputEncoding::Cp1251 ? 1251 : CP_UTF8);
}

// A file or a pipe gets UTF-8, as the output does by default.
void writeStandardError(std::string_view message) {
    try {
        writeStream(StandardStream::Error, message, CP_UTF8);
    } catch (const FileError&) {
        // Nowhere is left to tell it.
    }
}

bool standardErrorIsTerminal() {
    return consoleOf(handleOf(StandardStream::Error)) != nullptr;
}

namespace {

class HandleInput final : public Input {
public:
    HandleInput(HANDLE handle, bool owned) : handle_(handle), owned_(owned) {}
    ~HandleInput() override {
        if (owned_)
            CloseHandle(handle_);
    }
    HandleInput(const HandleInput&) = delete;
    HandleInput& operator=(const HandleInput&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        if (handle_ == INVALID_HANDLE_VALUE || handle_ == nullptr)
            throw FileError(ERROR_INVALID_HANDLE);
        DWORD got = 0;
        if (!ReadFile(handle_, buffer, DWORD(std::min<std::size_t>(size, 1 << 30)), &got, nullptr)) {
            // The writing end of a pipe closed: the end of the input.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                return 0;
            failWithLastError();
        }
        return got;
    }

    std::optional<std::uint64_t> size() const override {
        LARGE_INTEGER size{};
        if (GetFileType(handle_) == FILE_TYPE_DISK && GetFileSizeEx(handle_, &size))
            return std::uint64_t(size.QuadPart);
        return std::nullopt;
    }

private:
    HANDLE handle_;
    bool owned_;
};

} // namespace

std::unique_ptr<Input> openInput(const std::string& path) {
    if (path == "-")
        return std::make_unique<HandleInput>(GetStdHandle(STD_INPUT_HANDLE), false);
    const HANDLE file = CreateFileW(win::toUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        failWithLastError();
    return std::make_unique<HandleInput>(file, true);
}

// The separator of the user's regional settings: the C library's locale on Windows knows only its own defaults.
char localeDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, LOCALE_NAME_MAX_LENGTH) == 0)
        return normalizeSeparator({});
    return normalizeSeparator(utf8FromWide(separator));
}

} // namespace segmentor::cli
