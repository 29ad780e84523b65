// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF writer's escaping of texts, on any bytes. The escaped text holds only printable ASCII, so that no line
// break or control character can end or break its group; a backslash only begins an escape \U+XXXX. Read back (each
// escape as its character), it is the input itself wherever the input is valid UTF-8 of the 16-bit range, and it
// escapes to the same text again; a whole label written with it adds no line to the file.
#include "calc/utf8.h"
#include "output/dxf.h"
#include "output/figure.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The text that a reader decodes from the escaped one; none where an escape is malformed.
std::optional<std::string> decoded(std::string_view escaped) {
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        if (escaped.substr(i, 3) != "\\U+" || i + 7 > escaped.size())
            return std::nullopt;
        char32_t code = 0;
        for (const char digit : escaped.substr(i + 3, 4)) {
            const auto value = digit >= '0' && digit <= '9'   ? digit - '0'
                               : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                              : -1;
            if (value < 0)
                return std::nullopt;
            code = code << 4 | char32_t(value);
        }
        if (code >= 0xD800 && code < 0xE000)
            return std::nullopt;
        segmentor::appendUtf8(text, code);
        i += 6;
    }
    return text;
}

std::size_t linesOf(const std::string& text) {
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string escaped = segmentor::output::dxfString(bytes);
    if (!std::all_of(escaped.begin(), escaped.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        __builtin_trap();
    const std::optional<std::string> text = decoded(escaped);
    if (!text || segmentor::output::dxfString(*text) != escaped)
        __builtin_trap();
    // The replacement character stands for what the escape cannot name; where none is read back, none was needed.
    if (text->find("\xEF\xBF\xBD") == std::string::npos && *text != bytes)
        __builtin_trap();

    using segmentor::output::Label;
    const auto fileOf = [](const std::string& label) {
        return segmentor::output::dxfText({{}, {Label{"TEXT", {0, 0}, 2.5, label}}});
    };
    if (linesOf(fileOf(std::string(bytes))) != linesOf(fileOf("x")))
        __builtin_trap();
    return 0;
}
