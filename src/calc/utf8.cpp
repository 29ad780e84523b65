// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

#include <algorithm>

namespace segmentor {

DecodedCharacter decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, which excludes the forms named in the header
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k, low = 0x80, high = 0xBF) {
        if (at + k == text.size() || byte(at + k) < low || byte(at + k) > high)
            return {kReplacementCharacter, k, false};
        code = code << 6 | (byte(at + k) & 0x3F);
    }
    return {code, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = decodeUtf8(text, at);
        if (!c.valid)
            return false;
        at += c.length;
    }
    return true;
}

bool hasControlCharacter(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = decodeUtf8(text, at);
        if (c.valid && isControlCharacter(c.code))
            return true;
        at += c.length;
    }
    return false;
}

void appendHexDigits(std::string& out, char32_t value, int digits) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

namespace {

// How the character that starts at `text[at]` is shown: its escape, or nothing where it is shown as it is.
std::string escapeOf(std::string_view text, const DecodedCharacter& c, std::size_t at) {
    std::string escape;
    if (!c.valid) {
        for (std::size_t k = 0; k < c.length; ++k) {
            escape += "\\x";
            appendHexDigits(escape, static_cast<unsigned char>(text[at + k]), 2);
        }
    } else if (isControlCharacter(c.code)) {
        escape += "\\x";
        appendHexDigits(escape, c.code, 2);
    } else if (isDirectionControl(c.code)) {
        escape += "\\u";
        appendHexDigits(escape, c.code, 4);
    }
    return escape;
}

} // namespace

std::string escapedText(std::string_view text, std::size_t limit) {
    std::string shown;
    shown.reserve(std::min(text.size(), limit));
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const DecodedCharacter c = decodeUtf8(text, at);
        const std::string escape = escapeOf(text, c, at);
        const std::size_t width = escape.empty() ? 1 : escape.size();
        if (width > limit - characters)
            break;
        shown += escape.empty() ? text.substr(at, c.length) : std::string_view(escape);
        characters += width;
        at += c.length;
    }
    if (at < text.size())
        shown += "\xE2\x80\xA6"; // …
    return shown;
}

} // namespace segmentor
