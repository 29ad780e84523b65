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
        const auto code = static_cast<unsigned long>(c);
        return code == ' ' || code == '.' || code < 0x20 || (code >= 0x7f && code <= 0x9f);
    };
    while (!text.empty() && trailing(text.back()))
        text.remove_suffix(1);
    return text;
}

// The most characters of a server's text that an error shows; a longer text is cut there and ends with "…".
inline constexpr std::size_t kShownTextLength = 500;

namespace detail {

// The characters that change the direction of the text around them (marks, embeddings, overrides, isolates).
inline bool isDirectionControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

inline bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// A control character written out as \\xNN, a direction control as \\uNNNN.
inline std::string escaped(char32_t c) {
    constexpr char digits[] = "0123456789ABCDEF";
    if (isControl(c))
        return {'\\', 'x', digits[c >> 4], digits[c & 0xf]};
    return {'\\', 'u', digits[c >> 12], digits[(c >> 8) & 0xf], digits[(c >> 4) & 0xf], digits[c & 0xf]};
}

} // namespace detail

// A text from the other side of a call (a server's description of its failure, a bus's message) as an error shows it,
// in the error box and on standard error alike, in UTF-8: what trails it goes (withoutTrailingPunctuation), control
// and direction characters are written out so that none can upset the box, and what passes kShownTextLength
// characters is cut off. Works on UTF-16 (or UTF-32) code units; a lone surrogate becomes U+FFFD.
template <class Char> std::string shownText(std::basic_string_view<Char> text) {
    using Unit = std::make_unsigned_t<Char>;
    text = withoutTrailingPunctuation(text);
    std::string shown;
    std::size_t length = 0;
    std::size_t next = 0;
    while (next < text.size()) {
        char32_t c = Unit(text[next]);
        std::size_t units = 1;
        if (c >= 0xd800 && c <= 0xdbff && next + 1 < text.size() && Unit(text[next + 1]) >= 0xdc00 &&
            Unit(text[next + 1]) <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (Unit(text[next + 1]) - 0xdc00);
            units = 2;
        } else if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
            c = 0xfffd;
        }
        const bool escape = detail::isControl(c) || detail::isDirectionControl(c);
        const std::string character = escape ? detail::escaped(c) : std::string();
        const std::size_t width = escape ? character.size() : 1;
        if (length + width > kShownTextLength)
            break;
        if (escape)
            shown += character;
        else
            appendUtf8(shown, c);
        length += width;
        next += units;
    }
    if (next < text.size())
        shown += "\xE2\x80\xA6"; // …
    return shown;
}

} // namespace segmentor::cad
