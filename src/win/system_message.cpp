// SPDX-License-Identifier: GPL-3.0-or-later
#include "win/system_message.h"

#include "win/utf16.h"

#include <memory>
#include <string_view>

#include <windows.h>

namespace segmentor::win {

namespace {

struct LocalFreer {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

} // namespace

// Language 0 lets the system choose as it does for its own windows and dialogs: the thread's, then the user's, then
// the system's user-interface language, then English, whichever it has the text in. The file errors and the CAD
// program's errors thus come in one language, the one of every other system message the user sees.
std::string systemMessage(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalFreer> owned(text);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.remove_suffix(1);
    return toUtf8(message);
}

} // namespace segmentor::win
