// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/writers.h"

#include "output/atomic_file.h"
#include "output/dxf.h"
#include "output/svg.h"

#include <algorithm>
#include <array>

namespace segmentor::output {

namespace {

constexpr std::array kWriters{
    Writer{"dxf", "dxf", "DXF (*.dxf)", dxfText},
    Writer{"svg", "svg", "SVG (*.svg)", svgText},
};

} // namespace

std::span<const Writer> writers() {
    return kWriters;
}

const Writer* writerNamed(std::string_view name) {
    const auto found =
        std::find_if(kWriters.begin(), kWriters.end(), [name](const Writer& w) { return w.name == name; });
    return found == kWriters.end() ? nullptr : &*found;
}

void writeFigure(const Writer& writer, const std::filesystem::path& path, const Figure& figure) {
    writeFileAtomically(path, writer.bytesOf(figure));
}

} // namespace segmentor::output
