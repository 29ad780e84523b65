// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/elbow.h"

#include <array>
#include <string>

namespace segmentor::cad {

// The command-line texts that draw the development outline at full scale, in the order they are sent: the
// "_pline" outline of 28 points, the zoom to extents and the regeneration. "\r" is Enter. The numbers are whole
// millimetres; their decimal separator (only the exponent form has one) is always ".", because the command line
// reads "," as the separator between x and y.
std::array<std::string, 3> BuildSketchCommands(const ElbowResult& result);

// The texts as a CAD script file, which CAD programs run as if it were typed: every input on a line of its own, ended
// by CR LF (the empty line ends the polyline).
std::string sketchScript(const std::array<std::string, 3>& commands);

// The text that opens a new drawing for the outline.
inline constexpr const char* kNewDrawingCommand = "_qnew\r";

} // namespace segmentor::cad
