// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/document.h"

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The file formats of the output library's table and those that need Qt: the table that the template program reads
// (and a window's export would).
namespace segmentor::print {

struct Writer {
    std::string_view name;      // as output::Writer
    std::string_view extension; // as output::Writer
    std::string_view caption;   // as output::Writer
    // The document in the row's format: the output library's formats draw its figure alone; the PDF has the title and
    // is laid out on the paper of the options. Throws PrintError.
    std::function<std::string(const Document& document, const PrintOptions& options, const QString& title)> bytesOf;
};

// The output library's rows (DXF, SVG), then PDF. Printing is not a row: it writes no file but goes to a printer
// that the user chooses (paintDocument).
std::span<const Writer> writers();

// The row of that name, or none.
const Writer* writerNamed(std::string_view name);

// The document in the row's format, written as the whole file at `path` through the atomic writer. Throws PrintError
// or FileError.
void writeDocument(const Writer& writer, const QString& path, const Document& document, const PrintOptions& options,
                   const QString& title);

} // namespace segmentor::print
