// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The file formats that a drawing is written in, one row each: a new format is its writer and one row here (or, for
// one that needs Qt, in the print library's table, which extends this one).
namespace segmentor::output {

struct Writer {
    std::string_view name;      // "dxf": what the user names it by, as in the command line's "--dxf"
    std::string_view extension; // of its files, without the point
    std::string_view caption;   // the file type in a save dialog's list: "DXF (*.dxf)"
    std::string (*bytesOf)(const Figure& figure);
};

// DXF and SVG, in that order.
std::span<const Writer> writers();

// The row of that name, or none.
const Writer* writerNamed(std::string_view name);

// The figure in the row's format, written as the whole file at `path` by writeFileAtomically (atomic_file.h).
// Throws FileError.
void writeFigure(const Writer& writer, const std::filesystem::path& path, const Figure& figure);

} // namespace segmentor::output
