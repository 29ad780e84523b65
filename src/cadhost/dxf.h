#pragma once

#include "point.h"

#include <QString>

#include <vector>

namespace segmentor::cadhost {

// Writes the polylines as a DXF file of the AutoCAD 2000 format in millimetres: one LWPOLYLINE on layer "0" for
// each, with its vertices as they are (an outline that comes back to its start keeps the repeated vertex and no
// closing flag), through the output library's DXF writer. The file is written in full beside the target and then
// replaces it, so a failure leaves an old file as it was. Throws std::runtime_error with the message for the user.
void writeDxf(const QString& path, const std::vector<Polyline>& polylines);

} // namespace segmentor::cadhost
