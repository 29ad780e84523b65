// SPDX-License-Identifier: GPL-3.0-or-later
// parseReal against an independent grammar check and the C library's conversion. The first byte chooses the
// decimal separator (',' for the comma, anything else for the full stop), the rest is the text.
#include "calc/error.h"
#include "calc/parse.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Grammar {
    bool ok = false;
    std::string normalised; // for strtold: "." as separator, a mantissa always, an exponent only with digits
};

bool digit(char c) {
    return c >= '0' && c <= '9';
}

Grammar checkGrammar(const std::string& s, char sep) {
    Grammar g;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        g.normalised += s[i++];
    const std::size_t intStart = i;
    while (i < n && digit(s[i]))
        ++i;
    std::string mantissa = s.substr(intStart, i - intStart);
    bool separator = false;
    if (i < n && s[i] == sep) {
        separator = true;
        mantissa += '.';
        const std::size_t fracStart = ++i;
        while (i < n && digit(s[i]))
            ++i;
        mantissa += s.substr(fracStart, i - fracStart);
    }
    if (mantissa.empty() && !separator)
        return g;
    g.normalised += mantissa == "." ? "0" : mantissa;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        std::string exponent = "e";
        if (i < n && (s[i] == '+' || s[i] == '-'))
            exponent += s[i++];
        const std::size_t expStart = i;
        while (i < n && digit(s[i]))
            ++i;
        if (i > expStart)
            g.normalised += exponent + s.substr(expStart, i - expStart);
    }
    while (i < n && s[i] == ' ')
        ++i;
    g.ok = i == n;
    return g;
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char sep = data[0] == ',' ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Grammar g = checkGrammar(text, sep);

    long double expected = 0;
    bool inRange = false;
    if (g.ok) {
        errno = 0;
        char* end = nullptr;
        expected = std::strtold(g.normalised.c_str(), &end);
        if (*end != '\0')
            __builtin_trap(); // the normalised copy must be a complete C number
        inRange = !(errno == ERANGE && std::isinf(expected));
    }

    try {
        const long double value = segmentor::parseReal(text, sep);
        if (!g.ok || !inRange || !sameBits(value, expected))
            __builtin_trap();
    } catch (const segmentor::CalcError& e) {
        const std::string message = "'" + text + "' is not a valid floating point value";
        if (inRange || std::string_view(e.what()) != message.c_str())
            __builtin_trap();
    }
    return 0;
}
