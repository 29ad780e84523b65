// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"

#include <string>
#include <string_view>

namespace segmentor::output {

// The room that an SVG drawing keeps around what it draws, in millimetres: the DXF has its extents and no paper, but
// a picture ends at its view box, where a line on the edge would be cut in half.
inline constexpr double kSvgMarginMm = 2;

// The figure as an SVG 1.1 file at 1:1: its width and height in millimetres and a view box in the same millimetres,
// over the paths and the boxes of the labels' letters (labelBox) and kSvgMarginMm around them. y points up as in the
// DXF, so every y is written negated. One group for each layer the figure uses, in the order of first use, named by
// its id and by Inkscape's layer label and drawn in the layer's DXF colour (dxfLayerColour): each path a polyline,
// each label a text at its anchor with its alignment (text-anchor), its turn, and its letters' height as the font size.
std::string svgText(const Figure& figure);

// A UTF-8 text as the content or an attribute value of an XML element: & < > and " as entities, tab, line feed,
// carriage return and the C1 controls as character references, every other control character (which XML cannot hold at
// all), U+FFFE, U+FFFF and every byte that does not start a valid UTF-8 sequence as U+FFFD; everything else as it is.
std::string xmlEscaped(std::string_view text);

} // namespace segmentor::output
