// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "segmentor/version.h"

#include <algorithm>
#include <string_view>

namespace segmentor::app {

namespace {

// Matches a whole argument only, so "--help=x" or "-help" does not count and goes on to Qt.
bool holds(int argc, const char* const* argv, std::string_view option) {
    // The search skips the program's name in argv[0]. With argc 0 the minimum keeps the start at
    // argv, so the range is empty instead of starting past its end.
    return std::any_of(
        argv + std::min(argc, 1), argv + argc, [option](const char* arg) { return arg == option; });
}

constexpr char kUsage[] = "Usage: segmentor [OPTION]...\n"
                          "Opens the calculator of welded segmented pipe elbows in its window.\n"
                          "  --help       print this text and exit\n"
                          "  --version    print the version and exit\n"
                          "Other arguments go to Qt (for example -platform NAME, -style NAME).\n";

} // namespace

std::optional<std::string> commandLineAnswer(int argc, const char* const* argv) {
    // Tested first, so "--version --help" gives the help text too.
    if (holds(argc, argv, "--help"))
        return kUsage;
    if (holds(argc, argv, "--version"))
        return version::versionText("segmentor");
    return std::nullopt;
}

} // namespace segmentor::app
