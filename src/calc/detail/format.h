#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace segmentor::detail {

// A text of FormatFixed without a string of its own, for writers that put it into strings they reuse. The longest is
// the exponent form: a sign, 8 significant digits, the separator, "E-" and a power of up to 18 digits.
struct FixedText {
    std::array<char, 32> chars{};
    std::size_t size = 0;

    std::string_view view() const { return {chars.data(), size}; }
};

// FormatFixed's text.
FixedText fixedText(long double value, int decimals, char decimalSeparator);

} // namespace segmentor::detail
