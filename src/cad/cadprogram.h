// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The CAD program as the calculator reaches it on every platform, over COM as over the CAD host's bus: the program
// identifier it asks for and the members of the program's objects. Automation servers look members up whatever their
// case; these are the names as the objects declare them.
namespace segmentor::cad {

inline constexpr std::string_view kCadProgId = "AutoCAD.Application";

namespace member {

// The application object's active drawing: a read-only property whose value is the drawing's document object.
inline constexpr std::string_view kActiveDocument = "ActiveDocument";
// The application object's Boolean property: whether the program's window is shown.
inline constexpr std::string_view kVisible = "Visible";
// A document's method that takes one string of command-line input.
inline constexpr std::string_view kSendCommand = "SendCommand";
// A document's read-only string property: the drawing's name.
inline constexpr std::string_view kName = "Name";

} // namespace member

} // namespace segmentor::cad
