#pragma once

#include <string_view>

namespace segmentor::cad {

// The program identifier of the CAD program that draws the sketches, as the calculator asks for it on every platform.
inline constexpr std::string_view kCadProgId = "AutoCAD.Application";

} // namespace segmentor::cad
