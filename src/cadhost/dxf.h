// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "point.h"

#include <QString>

#include <functional>
#include <vector>

namespace segmentor::cadhost {

// Writes the polylines as a DXF file of the AutoCAD 2000 format in millimetres: one LWPOLYLINE on layer "0" for
// each, with its vertices as they are (an outline that comes back to its start keeps the repeated vertex and no
// closing flag), through the output library's DXF writer: into a temporary file beside the target, which takes the
// target's place once complete, so that a failure leaves an old file as it was; where the folder takes no new file,
// into the old file itself. Throws std::runtime_error with the message for the user.
void writeDxf(const QString& path, const std::vector<Polyline>& polylines);

// Runs `write`, which writes the file at `path`; a FileError it raises is raised again as a std::runtime_error with
// the message for the user, which names the file.
void writeNamedFile(const QString& path, const std::function<void()>& write);

} // namespace segmentor::cadhost
