#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace segmentor {

// Appends the UTF-8 bytes of the code point `c` (at most U+10FFFF). A surrogate code point is written as the three
// bytes its value gives, which is no valid UTF-8: callers that want U+FFFD in its place replace it first.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// The character that stands for bytes that are no valid UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One UTF-8 sequence from `text` at `i`, advancing `i`; U+FFFD for a byte that does not start a valid sequence.
inline char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || (lead >= 0xF0 && length != 4))
        return kReplacementCharacter;
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacementCharacter;
        code = code << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return kReplacementCharacter;
    return code;
}

} // namespace segmentor
