// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/parse.h"
#include "output/layouts.h"
#include "print/tiling.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace segmentor::templates {

// What the command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    QString pdfFile;
    print::PrintOptions print;
    output::Layout layout = output::Layout::Template; // which drawings the PDF holds
    ElbowTexts texts;
    std::optional<char> separator; // none: the decimal separator of the user's locale
};

// A command line that cannot be run; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program name, by the calculator's rules: every argument that begins with "-"
// before a "--" is an option, every other one a box text; an option's value follows it or its "=". "--help" and
// "--version" end the reading at once. Throws UsageError.
Options parseCommandLine(const QStringList& args);

// The usage text, ending with a line feed.
QString usageText();

} // namespace segmentor::templates
