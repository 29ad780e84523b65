#include "cli/platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>

namespace segmentor::cli {

namespace {

// The bytes, text in the code page, as UTF-16; a byte sequence that is not valid becomes U+FFFD.
std::wstring Widen(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) {
        return {};
    }
    const int size = int(bytes.size());
    std::wstring text(std::size_t(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), int(text.size()));
    return text;
}

// The console behind the stream, or null when the stream goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteConsoleText(HANDLE console, const std::wstring& text) {
    // Older consoles refuse a single write much larger than this.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t done = 0; done < text.size();) {
        const DWORD wanted = DWORD(std::min(kChunk, text.size() - done));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + done, wanted, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = int(text.size());
    std::string bytes(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), int(bytes.size()), nullptr, nullptr);
    return bytes;
}

void PrepareStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteStandard(std::FILE* stream, const std::string& bytes, OutputEncoding encoding) {
    if (const HANDLE console = ConsoleOf(stream)) {
        return WriteConsoleText(console, Widen(bytes, encoding == OutputEncoding::Cp1251 ? 1251 : CP_UTF8));
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

std::FILE* OpenForWriting(const std::string& path) {
    return _wfopen(Widen(path, CP_UTF8).c_str(), L"wb");
}

// The separator of the user's regional settings: the C library's locale on Windows knows only its own defaults.
char LocaleDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, LOCALE_NAME_MAX_LENGTH) == 0) {
        return NormalizeSeparator({});
    }
    return NormalizeSeparator(Utf8FromWide(separator));
}

} // namespace segmentor::cli
