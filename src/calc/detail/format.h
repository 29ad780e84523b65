// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace segmentor::detail {

// A text of FormatFixed without a string of its own, for writers that put it into strings they reuse: it fills the
// end of its buffer, from `begin` on. The longest is the exponent form: a sign, 8 significant digits, the
// separator, "E-" and a power of up to 18 digits.
struct FixedText {
    std::array<char, 32> chars{};
    std::size_t begin = chars.size();

    std::string_view view() const { return {chars.data() + begin, chars.size() - begin}; }
};

// FormatFixed's text.
FixedText fixedText(long double value, int decimals, char decimalSeparator);

// FormatFixed's text through the C library's exact decimal conversion; the reference for the fast path.
std::string formatFixedExact(long double value, int decimals, char decimalSeparator);

} // namespace segmentor::detail
