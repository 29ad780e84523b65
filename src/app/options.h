// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace segmentor::app {

// What the program prints on its standard output, instead of starting, for a command line that holds "--help" or
// "--version": the help text, when "--help" is among the arguments, or else the version. None for any other command
// line, which goes to Qt as it is (Qt's own options, such as -platform, -style).
std::optional<std::string> commandLineAnswer(int argc, const char* const* argv);

} // namespace segmentor::app
