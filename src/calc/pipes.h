// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace segmentor {

// One size of a pipe table: the outside diameter (whole millimetres), the wall, the standard that lists the size and
// the kind of pipe it names ("бесшовная", "электросварная"); the last two may be empty.
struct StandardPipe {
    std::int32_t diameterMm = 0;
    double wallMm = 0;
    std::string standard;
    std::string kind;
    bool users = false; // read from the user's own table, not the one the program comes with
};

// A row of a table that was left out, and why, as "строка 7: толщина стенки должна быть меньше половины диаметра".
struct SkippedPipeRow {
    std::size_t line = 0; // counted from 1, comment lines included
    std::string reason;

    std::string message() const;
};

struct PipeTable {
    std::vector<StandardPipe> pipes; // in the order of the file
    std::vector<SkippedPipeRow> skipped;
};

// The header line every pipe table starts with, after its comment lines.
inline constexpr std::string_view kPipeTableHeader = "diameter_mm;wall_mm;standard;kind";

// Reads a pipe table as a spreadsheet saves one: UTF-8 with or without a byte-order mark, or code page 1251 where the
// bytes are no UTF-8; lines ended by CR LF or LF; lines that start with "#" are comments and empty lines are passed
// over. The header line (kPipeTableHeader, its fields separated by ";" or ",") comes first and sets the separator of
// the rows; a field may be quoted ("..." with "" for a quote), and where "," separates the fields a wall with a
// decimal comma must be. The wall takes "." or "," as its decimal separator. A row with another number of fields
// than four, a diameter that is no whole positive number (read as the diameter box reads it) or a wall that is no
// positive number below half the diameter is left out and named in `skipped`; a row of empty fields is passed over.
// Every pipe is marked `users`. Throws CalcError when the header line is missing.
PipeTable parsePipeTable(std::string_view bytes, bool users);

// The mass of one metre of the pipe, in kilograms: pi * (D - t) * t * density * 10^-6, with the circumference
// factor and the density of the sheet's mass, in extended precision.
long double metreMassKg(std::int32_t diameterMm, double wallMm);

// A bend radius of `diameters` outside diameters (1.5 for "1.5 D"), rounded to a whole millimetre, halves up: a
// radius box takes it as typed. 1.5 x 159 = 238.5 gives 239.
std::int64_t bendRadiusMm(std::int32_t diameterMm, long double diameters);

} // namespace segmentor
