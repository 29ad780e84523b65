// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The program's texts are UTF-8; the system's are UTF-16. Both directions follow the one rule of the system's own
// conversion: what is not valid (a malformed UTF-8 sequence, a lone surrogate) becomes U+FFFD, and the rest of the
// text is kept.
namespace segmentor::win {

// The code page of UTF-8 (CP_UTF8), for the callers that name their code page.
inline constexpr unsigned kUtf8CodePage = 65001;

// Text in the given code page (UTF-8 unless named, or a code page such as 1251) as UTF-16. Throws std::length_error
// for a text of more bytes than the system converts in one call (INT_MAX).
std::wstring toUtf16(std::string_view text, unsigned codePage = kUtf8CodePage);

// UTF-16 as UTF-8. Throws std::length_error for a text of more units than the system converts in one call.
std::string toUtf8(std::wstring_view text);

} // namespace segmentor::win
