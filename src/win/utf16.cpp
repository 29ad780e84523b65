// SPDX-License-Identifier: GPL-3.0-or-later
#include "win/utf16.h"

#include <climits>
#include <stdexcept>

#include <windows.h>

namespace segmentor::win {

namespace {

static_assert(kUtf8CodePage == CP_UTF8);

// The length that the system's conversions take.
int lengthOf(std::size_t size) {
    if (size > std::size_t(INT_MAX))
        throw std::length_error("text too long for the system's conversion");
    return int(size);
}

} // namespace

// Without MB_ERR_INVALID_CHARS, so that a malformed sequence becomes U+FFFD instead of failing the whole text.
std::wstring toUtf16(std::string_view text, unsigned codePage) {
    if (text.empty())
        return {};
    const int length = lengthOf(text.size());
    std::wstring wide(std::size_t(MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), int(wide.size()));
    return wide;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = lengthOf(text.size());
    std::string utf8(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), int(utf8.size()), nullptr, nullptr);
    return utf8;
}

} // namespace segmentor::win
