// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text utilities of every program: UTF-8 in and out, and texts made safe to show. Every decoder of UTF-8 reads
// through decodeUtf8, and every message that shows a text it was given escapes it with escapedText.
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

// What a malformed UTF-8 sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from UTF-8 bytes.
struct DecodedCharacter {
    char32_t code = kReplacementCharacter; // kReplacementCharacter where the bytes are malformed
    std::size_t length = 1;                // the bytes read, at least one
    bool valid = false;
};

// Reads the character whose bytes start at `text[at]` (`at` below the size). A malformed sequence reads as
// U+FFFD and is passed over as its longest valid beginning, at least one byte, as Unicode recommends for replacing
// it (one U+FFFD per maximal subpart): a byte that starts no sequence (a continuation byte, 0xC0, 0xC1, 0xF5 to
// 0xFF) is one, and so is each cut sequence. Overlong forms, surrogates and values beyond U+10FFFF are malformed;
// their second byte is already out of range, so that each of their bytes reads as a U+FFFD of its own.
DecodedCharacter decodeUtf8(std::string_view text, std::size_t at);

// The code point that decodeUtf8 reads at `text[at]` (U+FFFD where it is malformed), moving `at` past its bytes.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const DecodedCharacter c = decodeUtf8(text, at);
    at += c.length;
    return c.code;
}

// Whether the bytes are UTF-8 text: every sequence reads as decodeUtf8 reads a valid one.
bool isValidUtf8(std::string_view text);

// The control characters: U+0000 to U+001F, U+007F and U+0080 to U+009F.
constexpr bool isControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// The characters that change the direction of the text around them (marks, embeddings, overrides, isolates).
constexpr bool isDirectionControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// Whether the UTF-8 text holds a control character (its malformed bytes are none).
bool hasControlCharacter(std::string_view text);

// Appends `value` as `digits` hexadecimal digits, capital letters, the highest first.
void appendHexDigits(std::string& out, char32_t value, int digits);

// The UTF-8 text as a terminal, a message box or an error shows it, so that none of its characters can act on them
// or turn the text around it: every control character as "\xNN" (its code), every direction control as "\uNNNN",
// every byte of a malformed sequence as "\xNN" (the byte), in capital hexadecimal digits; everything else unchanged.
// A text that would show more than `limit` characters (an escape counts the characters it is written with) is cut
// before the character that passes the limit, never within an escape, and ends with "…".
std::string escapedText(std::string_view text, std::size_t limit = std::string::npos);

} // namespace segmentor
