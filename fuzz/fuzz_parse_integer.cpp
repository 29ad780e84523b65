// SPDX-License-Identifier: GPL-3.0-or-later
// parseInteger against a small parser of its own: same grammar, different code.
#include "calc/error.h"
#include "calc/parse.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> referenceInteger(std::string_view s) {
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    bool hex = false;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (s.substr(0, prefix.size()) == prefix) {
            s.remove_prefix(prefix.size());
            hex = true;
            break;
        }
    }
    if (s.empty())
        return std::nullopt;
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (s.find_first_not_of(digits) != std::string_view::npos)
        return std::nullopt;
    // Leading zeros carry no value in either base.
    const std::size_t firstSignificant = s.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos ? "" : s.substr(firstSignificant);
    if (significant.size() > (hex ? 8u : 10u))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : significant) {
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (hex) {
        // A 32-bit pattern; the sign negates the pattern with wrap-around.
        const std::uint32_t pattern = static_cast<std::uint32_t>(value);
        const std::uint32_t signedPattern = negative ? ~pattern + 1u : pattern;
        return static_cast<std::int32_t>(signedPattern);
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = referenceInteger(text);
    try {
        const std::int32_t value = segmentor::parseInteger(text);
        if (!expected || *expected != value)
            __builtin_trap();
    } catch (const segmentor::CalcError& e) {
        // what() is a C string, so the message is compared up to a NUL that the text may hold.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (expected || std::string_view(e.what()) != message.c_str())
            __builtin_trap();
    }
    return 0;
}
