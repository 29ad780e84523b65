#pragma once

#include <string>
#include <string_view>

// Failure texts that an automation gives the same way whatever carries its calls.
namespace segmentor::cad {

// The server went away while it was being used.
inline constexpr std::string_view kNoLongerRunning = "The CAD program is no longer running";

// No answer came within `timeoutMs`.
inline std::string timeoutText(int timeoutMs) {
    const std::string time = timeoutMs % 1000 != 0 ? std::to_string(timeoutMs) + " milliseconds"
                             : timeoutMs == 1000   ? std::string("1 second")
                                                   : std::to_string(timeoutMs / 1000) + " seconds";
    return "The CAD program did not answer within " + time;
}

// A server's or the system's message as the error box shows it: trailing blanks, control characters and full stops
// go, since the box puts a full stop of its own after the text. Works on UTF-16 (or wider) code units, not on UTF-8
// bytes.
template <class Char> std::basic_string_view<Char> withoutTrailingPunctuation(std::basic_string_view<Char> text) {
    const auto trailing = [](Char c) {
        const auto code = static_cast<unsigned long>(c);
        return code == ' ' || code == '.' || code < 0x20 || (code >= 0x7f && code <= 0x9f);
    };
    while (!text.empty() && trailing(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace segmentor::cad
