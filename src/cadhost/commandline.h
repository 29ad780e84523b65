// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "point.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace segmentor::cadhost {

class Drawing;
class Drawings;

// An input that the command line refuses; what() is the message for the one who sent it.
class CommandRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest magnitude of a coordinate, in millimetres: far beyond any outline, and small enough that the views'
// arithmetic (extents, scales, grid steps) stays finite.
inline constexpr double kMaxCoordinate = 1e30;

// Reads a point typed as "x,y": two decimal numbers (optional sign, optional fraction after ".", optional exponent
// "E" with optional sign) separated by one ",". Throws CommandRejected for relative ("@"), polar ("<") and any other
// form, and for a coordinate beyond kMaxCoordinate or too small to be told from zero.
Point parsePoint(std::string_view input);

// The command line of one drawing. Text arrives piece by piece; "\r", "\n" and " " each end an input (Enter), and
// what comes after the last Enter waits for the next piece. Commands (case does not matter, leading "_" and "."
// are dropped): QNEW opens a new drawing and makes it active; PLINE takes points until an empty input and adds the
// polyline to this drawing when it has two points or more; ZOOM takes the option E (extents); REGENALL draws again.
// An empty input at the command prompt does nothing. A refused input throws CommandRejected, drops the rest of that
// piece of text and the command in progress, and the line is back at the command prompt. A piece longer than
// kMaxTextLength is refused whole, before any of it is read, so that one piece keeps the host busy for a bounded time.
class CommandLine {
public:
    enum class Prompt { Command, PolylinePoint, ZoomOption };

    // The longest input, the longest piece of text, and the most vertices of one polyline, that the line takes.
    static constexpr std::size_t kMaxInputLength = 256;
    static constexpr std::size_t kMaxTextLength = 1000000;
    static constexpr std::size_t kMaxPolylineVertices = 100000;

    CommandLine(Drawings& drawings, Drawing& drawing) : drawings_(drawings), drawing_(drawing) {}

    void send(std::string_view text);
    // Refuses, as send() does, a text of `length` bytes or more when that is more than kMaxTextLength; nothing happens
    // otherwise. A text held in another form is thus refused before it is converted.
    void checkLength(std::size_t length);

    Prompt prompt() const { return prompt_; }
    // The text typed since the last Enter.
    const std::string& pendingInput() const { return input_; }
    // The points of the polyline being entered.
    const Polyline& pendingPoints() const { return points_; }

private:
    void enter(std::string_view input);
    void command(std::string_view input);
    void polylinePoint(std::string_view input);
    void zoomOption(std::string_view input);
    void reset();

    Drawings& drawings_;
    Drawing& drawing_;
    Prompt prompt_ = Prompt::Command;
    std::string input_;
    Polyline points_;
};

} // namespace segmentor::cadhost
