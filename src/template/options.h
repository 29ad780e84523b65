// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/parse.h"
#include "cli/arguments.h"
#include "output/layouts.h"
#include "print/tiling.h"

#include <QString>

#include <optional>
#include <span>
#include <string>

namespace segmentor::templates {

// What the command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    QString pdfFile;
    print::PrintOptions print;
    output::Layout layout = output::Layout::Template;     // which drawings the PDF holds
    bool withAssembly = false;                            // a first page with the assembled elbow
    DevelopedSurface surface = DevelopedSurface::Outside; // the surface the drawings are developed on
    ElbowTexts texts;
    std::optional<char> separator; // none: the decimal separator of the user's locale
};

using cli::UsageError;

// Reads the arguments that follow the program name (UTF-8) by the calculator's rules (cli::ArgumentReader): options
// before a "--" as "--name=value" or "--name value", every other argument a box text; "--help" and "--version" win
// over everything else that reads. Throws UsageError.
Options parseCommandLine(std::span<const std::string> args);

// The usage text, ending with a line feed.
QString usageText();

} // namespace segmentor::templates
