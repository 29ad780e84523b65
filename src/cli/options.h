// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/parse.h"
#include "cli/arguments.h"
#include "output/layouts.h"
#include "output/writers.h"
#include "segmentor/version.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace segmentor::cli {

// How the output is written: UTF-8 with LF line ends, or code page 1251 with CR LF, as a saved report file holds it.
enum class OutputEncoding { Utf8, Cp1251 };

// What the command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    bool labels = false;                           // print the label texts instead of the report
    bool commands = false;                         // print the CAD command texts of the outline instead of the report
    std::optional<std::string> scriptFile;         // write the CAD command texts to this script file instead
    std::optional<std::string> drawingFile;        // write the shop-floor drawings to this file instead
    const output::Writer* drawingWriter = nullptr; // in this format, a row of output::writers(): --dxf, --svg
    output::Layout layout = output::Layout::Template; // which drawings the drawing file holds
    // The surface the drawings and the batch's numbers are developed on; none: not given, the outside (and a batch
    // then writes no surface column).
    std::optional<DevelopedSurface> surface;
    std::optional<std::string> batchFile; // calculate the rows of this CSV file ("-": standard input) instead
    bool byteOrderMark = false;           // begin the batch's output with a UTF-8 byte-order mark
    std::optional<char> separator;        // none: the decimal separator of the user's locale
    std::string title = kProgramTitle;    // report line 2
    OutputEncoding encoding = OutputEncoding::Utf8;
    ElbowTexts texts;
};

// Reads the arguments that follow the program name (UTF-8). Options may stand anywhere before a "--", written as
// "--name=value" or "--name value"; every other argument, and every argument after "--", is a box text. "--help"
// and "--version" win over everything else that reads. Each row of the output library's table of formats is an option
// "--" + its name that takes the drawing file. Throws UsageError.
Options parseCommandLine(std::span<const std::string> args);

// The decimal separator of the user's regional settings, normalised to "." or ",": on POSIX systems the numeric
// locale's (LC_NUMERIC is "C" again afterwards), on Windows the one the user chose in the regional settings.
char localeDecimalSeparator();

// The usage text, ending with a line feed.
std::string usageText();

// The program's name and version, ending with a line feed.
std::string versionText();

} // namespace segmentor::cli
