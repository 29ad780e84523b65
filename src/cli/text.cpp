#include "cli/text.h"

#include <cstddef>
#include <cstdint>

namespace segmentor::cli {

namespace {

struct Character {
    std::size_t length = 0; // 0: the byte at the position starts no UTF-8 character
    char32_t code = 0;
};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The UTF-8 character that starts at `at`.
Character characterAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0; // below it the form is overlong
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(at + i))) {
            return {};
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {length, code};
}

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void appendHex(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.length == 0) {
            return false;
        }
        at += c.length;
    }
    return true;
}

bool hasControlCharacter(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.length != 0 && isControl(c.code)) {
            return true;
        }
        at += c.length == 0 ? 1 : c.length;
    }
    return false;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.length == 0) {
            appendHex(out, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (isControl(c.code)) {
            appendHex(out, unsigned(c.code));
        } else {
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

} // namespace segmentor::cli
