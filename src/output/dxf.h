#pragma once

#include "output/figure.h"

#include <filesystem>
#include <string>

namespace segmentor::output {

// The figure as a DXF file (AutoCAD 2000, millimetre units in the header) through libdxflib: one layer for each
// layer name the figure uses, each path a polyline, each label a text. A figure that holds only paths on layer "0"
// gives the CAD host's drawing files.
std::string DxfText(const Figure& figure);

// The same, written as the whole file at `path` through the atomic writer. Throws FileError.
void WriteDxf(const std::filesystem::path& path, const Figure& figure);

} // namespace segmentor::output
