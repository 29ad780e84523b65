#pragma once

#include "output/figure.h"

#include <filesystem>
#include <string>

namespace segmentor::output {

// The figure as a DXF file (AutoCAD 2000, millimetre units in the header) through libdxflib: one layer for each
// layer name the figure uses, each path a polyline, each label a text. A figure that holds only paths on layer "0"
// gives the CAD host's drawing files.
std::string dxfText(const Figure& figure);

// The same text, made in memory, written as the whole file at `path` by writeFileAtomically: into a temporary file
// beside the target, which takes the target's place once it is complete, or into the old file itself where its folder
// takes no new file (atomic_file.h). No other file is written anywhere. Throws FileError.
void writeDxf(const std::filesystem::path& path, const Figure& figure);

} // namespace segmentor::output
