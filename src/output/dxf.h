// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace segmentor::output {

// The figure as a DXF file (AutoCAD 2000, millimetre units in the header) through libdxflib: one layer for each
// layer name the figure uses, each path a polyline, each label a text. A figure that holds only paths on layer "0"
// gives the CAD host's drawing files.
std::string dxfText(const Figure& figure);

// The AutoCAD colour number of a layer: what is cut red (1), what is marked blue (5), the rest white (7), which
// programs show black on paper; the SVG writer draws the layers in the same colours.
int dxfLayerColour(std::string_view layer);

// A UTF-8 text (of a label or a layer's name) as a DXF 2000 string: printable ASCII as it is, every other character
// (and the backslash that starts the escapes) as \U+XXXX, which readers decode whatever the file's code page, so
// that a line break cannot break the group. A malformed sequence (an overlong form or a surrogate among them) becomes
// U+FFFD as decodeUtf8 reads it, and so does a character beyond the 16-bit range, which the escape cannot name.
std::string dxfString(std::string_view text);

// The same text, made in memory, written as the whole file at `path` by writeFileAtomically: into a temporary file
// beside the target, which takes the target's place once it is complete, or into the old file itself where its folder
// takes no new file (atomic_file.h). No other file is written anywhere. Throws FileError.
void writeDxf(const std::filesystem::path& path, const Figure& figure);

} // namespace segmentor::output
