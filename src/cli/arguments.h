// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/parse.h"
#include "calc/surface.h"

#include <CLI/CLI.hpp>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace segmentor::cli {

// A command line that cannot be run; what() says why (UTF-8, possibly with the user's control characters, which the
// program shows as escapedText shows them).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line of both command-line programs, read by CLI11 by one set of rules: options stand anywhere before a
// "--", written as "--name=value" or "--name value"; a value option given no value reads as an empty one; every other
// argument, and every argument after "--", is a text; an argument before "--" that begins with "-" and is no option
// is refused. An answer flag ("--help", "--version") wins over everything else that reads.
class ArgumentReader {
public:
    // With the answer flags "--help" and "--version", which set `help` and `version`.
    ArgumentReader(bool& help, bool& version);
    ArgumentReader(const ArgumentReader&) = delete;
    ArgumentReader& operator=(const ArgumentReader&) = delete;

    void addFlag(const std::string& name, bool& target);
    // An option with a value, of which the last given counts; the option tells whether it was given.
    const CLI::Option* addValue(const std::string& name, std::string& target);

    // Reads the arguments that follow the program name (UTF-8) into the flags and values and gives the texts; once an
    // answer flag is read, nothing else is checked and no texts are given. Throws UsageError.
    std::vector<std::string> read(std::span<const std::string> args);

private:
    CLI::App app_;
    const bool& help_;
    const bool& version_;
    std::vector<std::string> valueNames_;
    std::vector<std::string> texts_;
};

// Puts the texts of a command line into the six boxes of a calculation; throws UsageError unless there are six.
void storeTexts(std::span<const std::string> texts, ElbowTexts& boxes);

// What a value that names no surface is told, NAME being the option ("--surface") or the batch's column ("surface"):
// "NAME must be outside, mean or inside, not \"VALUE\"".
std::string unknownSurfaceText(std::string_view name, std::string_view value);

// The surface that a value of the option --surface names (surfaceNamed); throws UsageError with unknownSurfaceText.
DevelopedSurface surfaceOption(std::string_view value);

// The usage of --surface after its first line: what each surface means, one a line, each line indented by `indent`
// spaces and ending with a line feed.
std::string surfaceUsage(std::size_t indent);

// The usage of the segment text's "auto" and "auto:LIMIT", a paragraph of lines that each end with a line feed.
std::string autoSegmentsUsage();

// The arguments that follow the program name, in UTF-8 (on Windows from the system's UTF-16).
#ifdef _WIN32
std::vector<std::string> programArguments(int argc, wchar_t** argv);

// A text of the system's (UTF-16) in UTF-8; a lone surrogate gives bytes that are not valid UTF-8, which read()
// then refuses.
std::string utf8FromWide(std::wstring_view text);
#else
std::vector<std::string> programArguments(int argc, char** argv);
#endif

} // namespace segmentor::cli
