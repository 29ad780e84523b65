// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// Failure texts that an automation gives the same way whatever carries its calls.
namespace segmentor::cad {

// The server's process went away while it was being used. Said only when that is known, never of a server that
// merely does not answer.
inline constexpr std::string_view kNoLongerRunning = "Автокад больше не запущен";

// No answer came within `timeoutMs`; the time in seconds, a part of a second after a decimal comma ("0,3 с").
inline std::string timeoutText(int timeoutMs) {
    std::string seconds = std::to_string(timeoutMs / 1000);
    if (const int rest = timeoutMs % 1000; rest != 0) {
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        seconds += "," + fraction;
    }
    return "Автокад не ответил за " + seconds + " с";
}

// A launch that failed, with the system's (or the bus's) reason.
inline std::string launchFailureText(std::string_view reason) {
    return "Не удалось запустить Автокад: " + std::string(reason);
}

// A server's or the system's message as the error box shows it: trailing blanks, control characters and full stops
// go, since the box puts a full stop of its own after the text. Works on UTF-16 (or wider) code units; on UTF-8 bytes
// it takes off only the ASCII ones, which is all that the system's own messages end with.
template <class Char> std::basic_string_view<Char> withoutTrailingPunctuation(std::basic_string_view<Char> text) {
    const auto trailing = [](Char c) {
        const auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
        return code == ' ' || code == '.' || isControlCharacter(code);
    };
    while (!text.empty() && trailing(text.back()))
        text.remove_suffix(1);
    return text;
}

// The most characters of a server's text that an error shows; a longer text is cut there and ends with "…".
inline constexpr std::size_t kShownTextLength = 500;

// A text from the other side of a call (a server's description of its failure, a bus's message) as an error shows it,
// in the error box and on standard error alike, in UTF-8: what trails it goes (withoutTrailingPunctuation), and the
// rest is shown as escapedText shows it, cut after kShownTextLength characters. Works on UTF-16 (or UTF-32) code
// units; a lone surrogate becomes U+FFFD.
template <class Char> std::string shownText(std::basic_string_view<Char> text) {
    using Unit = std::make_unsigned_t<Char>;
    text = withoutTrailingPunctuation(text);
    std::string utf8;
    for (std::size_t next = 0; next < text.size(); ++next) {
        char32_t c = Unit(text[next]);
        if (c >= 0xd800 && c <= 0xdbff && next + 1 < text.size() && Unit(text[next + 1]) >= 0xdc00 &&
            Unit(text[next + 1]) <= 0xdfff)
            c = 0x10000 + ((c - 0xd800) << 10) + (Unit(text[++next]) - 0xdc00);
        else if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
            c = kReplacementCharacter;
        appendUtf8(utf8, c);
    }
    return escapedText(utf8, kShownTextLength);
}

} // namespace segmentor::cad
