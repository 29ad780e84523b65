// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace segmentor::cadhost {

namespace {

// Each of these characters is an Enter of its own. After a point, "\r\n" therefore gives the point
// and then an empty input, which ends the polyline.
bool isEnter(char c) {
    return c == '\r' || c == '\n' || c == ' ';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// Only ASCII letters change, so the bytes of UTF-8 text pass through intact whatever the locale.
std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

// A command name or option without the leading "_" (the language-independent form) and "." (the built-in form).
std::string_view withoutPrefixes(std::string_view input) {
    // Any run of the two characters is dropped: "_.PLINE" gives "PLINE". For "_." the search finds
    // nothing, and the minimum with the size turns that into an empty result instead of an
    // exception from substr().
    return input.substr(std::min(input.find_first_not_of("_."), input.size()));
}

// The length of the run of digits at the start of `text`.
std::size_t digitsAt(std::string_view text) {
    return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isDigit) - text.begin());
}

// Whether `text` is a decimal number: sign, digits with an optional "." fraction (a digit on at least one side),
// and an optional exponent.
bool isDecimalNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail the check for zero below.
    std::size_t digits = digitsAt(text);
    text.remove_prefix(digits);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        const std::size_t fraction = digitsAt(text);
        text.remove_prefix(fraction);
        digits += fraction;
    }
    if (digits == 0)
        return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            text.remove_prefix(1);
        const std::size_t exponent = digitsAt(text);
        if (exponent == 0)
            return false;
        text.remove_prefix(exponent);
    }
    return text.empty();
}

// The value of a decimal number, read the same way whatever the locale: none when it is no decimal number, not a
// number when it lies beyond the range of a double (too large, or too small to be told from zero).
std::optional<double> decimalValue(std::string_view text) {
    // The form is checked first because from_chars also takes "inf" and "nan", and would stop
    // quietly at the first character it cannot use.
    if (!isDecimalNumber(text))
        return std::nullopt;
    // from_chars accepts a leading "-" but no "+". A form such as "+-5" has already been refused
    // above.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Not a number, unlike an empty result, lets parsePoint() tell a well-formed but unusable
    // value such as "1e400" from a malformed one.
    if (error == std::errc::result_out_of_range)
        return std::nan("");
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

Point parsePoint(std::string_view input) {
    if (input.starts_with('@'))
        throw CommandRejected("Относительные координаты не поддерживаются: " + quoted(input));
    if (input.find('<') != std::string_view::npos)
        throw CommandRejected("Полярные координаты не поддерживаются: " + quoted(input));
    // The split is at the first comma: "1,2,3" leaves "2,3" as the second number, which is no
    // decimal number, so the point is refused.
    const std::size_t comma = input.find(',');
    if (comma == std::string_view::npos)
        throw CommandRejected("Неверная точка " + quoted(input));
    const std::optional<double> x = decimalValue(input.substr(0, comma));
    const std::optional<double> y = decimalValue(input.substr(comma + 1));
    if (!x || !y)
        throw CommandRejected("Неверная точка " + quoted(input));
    // The condition is written as a negated "<=" so that not-a-number fails it too; with ">" it
    // would slip through.
    if (!(std::fabs(*x) <= kMaxCoordinate && std::fabs(*y) <= kMaxCoordinate))
        throw CommandRejected("Точка вне допустимых пределов " + quoted(input));
    return {*x, *y};
}

void CommandLine::checkLength(std::size_t length) {
    if (length <= kMaxTextLength)
        return;
    // The refusal also drops input and points left from earlier pieces, as any other refused input
    // does.
    reset();
    throw CommandRejected("Текст команды длиннее " + std::to_string(kMaxTextLength) + " символов");
}

// Feeds the text to the current prompt one input at a time, so one piece may hold several
// commands. Inputs completed before a refused one keep their effect on the drawing.
void CommandLine::send(std::string_view text) {
    checkLength(text.size());
    try {
        for (const char c : text) {
            if (isEnter(c)) {
                // The input is moved out before it is handled, because a handler may call reset(),
                // which clears input_ and would spoil a view of it. The clear() that follows gives
                // the moved-from string a known state.
                const std::string input = std::move(input_);
                input_.clear();
                // An input of exactly kMaxInputLength characters is still accepted if an Enter
                // follows; one more character is refused.
                enter(input);
            } else if (input_.size() == kMaxInputLength) {
                throw CommandRejected("Ввод длиннее " + std::to_string(kMaxInputLength) + " символов");
            } else {
                input_ += c;
            }
        }
    } catch (const CommandRejected&) {
        reset();
        throw;
    }
}

void CommandLine::enter(std::string_view input) {
    switch (prompt_) {
    case Prompt::Command:
        command(input);
        break;
    case Prompt::PolylinePoint:
        polylinePoint(input);
        break;
    case Prompt::ZoomOption:
        zoomOption(input);
        break;
    }
}

void CommandLine::command(std::string_view input) {
    if (input.empty())
        return;
    const std::string name = upperAscii(withoutPrefixes(input));
    // The new drawing does not redirect this line: text after QNEW in the same piece still goes to
    // this line's own drawing.
    if (name == "QNEW") {
        drawings_.create();
    } else if (name == "PLINE") {
        if (drawing_.polylines().size() == Drawing::kMaxPolylines)
            throw CommandRejected("В чертеже может быть не более " + std::to_string(Drawing::kMaxPolylines) +
                                  " полилиний");
        prompt_ = Prompt::PolylinePoint;
    } else if (name == "ZOOM") {
        prompt_ = Prompt::ZoomOption;
    } else if (name == "REGENALL") {
        drawing_.regenerate();
    } else {
        // An input of prefixes alone, such as "_", leaves an empty name, so the message quotes the
        // input as typed.
        throw CommandRejected("Неизвестная команда " + quoted(name.empty() ? input : name));
    }
}

void CommandLine::polylinePoint(std::string_view input) {
    if (!input.empty()) {
        if (points_.size() == kMaxPolylineVertices)
            throw CommandRejected("В полилинии может быть не более " + std::to_string(kMaxPolylineVertices) +
                                  " вершин");
        // Points still being entered count towards the drawing's limit, so the finished polyline
        // cannot exceed it when it is added.
        if (drawing_.vertexCount() + points_.size() == Drawing::kMaxVertices)
            throw CommandRejected("В чертеже может быть не более " + std::to_string(Drawing::kMaxVertices) + " вершин");
        points_.push_back(parsePoint(input));
        return;
    }
    // The points are moved out before reset(), which would otherwise clear them. A polyline of
    // fewer than two points is dropped without an error.
    Polyline points = std::move(points_);
    reset();
    if (points.size() >= 2)
        drawing_.addPolyline(std::move(points));
}

void CommandLine::zoomOption(std::string_view input) {
    const std::string option = upperAscii(withoutPrefixes(input));
    if (input.empty())
        throw CommandRejected("Команде ZOOM нужен параметр: поддерживается только E (границы)");
    // Any beginning of the word will do: "E", "_ext" and "EXTENTS" pass, "EXTENTSX" does not. The
    // empty option is tested separately because every string starts with an empty one.
    if (option.empty() || !std::string_view("EXTENTS").starts_with(option))
        throw CommandRejected("Неподдерживаемый параметр ZOOM " + quoted(input) +
                              ": поддерживается только E (границы)");
    reset();
    drawing_.zoomExtents();
}

// Clears only what is being entered; polylines already in the drawing stay.
void CommandLine::reset() {
    prompt_ = Prompt::Command;
    input_.clear();
    points_.clear();
}

} // namespace segmentor::cadhost
