// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The designed places of the windows' controls, in pixels at 96 dots per inch. One table per window: the windows
// place their controls from it, the picture tool draws its check overlay from it and the tests compare with it, so
// the three never drift apart. Plain C++ (no Qt), so that any tool can read it.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace segmentor::ui::layout {

// The windows' light grey as 0xRRGGBB: their background, that of the labels on it and of the pictures drawn for it.
inline constexpr unsigned kWindowGreyRgb = 0xEFEFEF;

// How a control takes its size.
enum class Fit {
    Fixed,       // exactly the designed width and height
    Text,        // a label that sizes itself to its text; the designed size is that of its designed text
    WrappedText, // a label that wraps its text at the designed width and takes the height it needs
};

// One control: its name (also its objectName), the name of the widget whose client area its place is measured
// from ("" for the window's client area), its place and how it takes its size.
struct Place {
    std::string_view name;
    std::string_view parent;
    int left;
    int top;
    int width;
    int height;
    Fit fit = Fit::Fixed;
};

inline constexpr std::string_view kClient = "";

// The section window. Controls of the elbow stand in the group box "GroupBox1" and are placed relative to its
// top-left corner.
inline constexpr Place kSectionWindow[] = {
    {"Image1", kClient, 24, 8, 129, 41},
    {"Label7", kClient, 200, 16, 500, 20, Fit::Text},
    {"RadioGroup1", kClient, 816, 8, 97, 57},
    {"GroupBox1", kClient, 16, 64, 993, 561},
    // Inputs.
    {"Label1", "GroupBox1", 16, 24, 119, 13, Fit::Text},
    {"Label2", "GroupBox1", 16, 48, 125, 13, Fit::Text},
    {"Label3", "GroupBox1", 16, 88, 128, 13, Fit::Text},
    {"Label4", "GroupBox1", 16, 112, 146, 13, Fit::Text},
    {"Label8", "GroupBox1", 16, 136, 121, 26, Fit::WrappedText},
    {"Button7", "GroupBox1", 152, 16, 81, 41},
    {"ComboBox1", "GroupBox1", 240, 16, 60, 21},
    {"ComboBox2", "GroupBox1", 240, 40, 60, 21},
    {"ComboBox3", "GroupBox1", 240, 80, 60, 21},
    {"ComboBox4", "GroupBox1", 240, 104, 60, 21},
    {"CheckBox3", "GroupBox1", 160, 136, 49, 17},
    {"ComboBox7", "GroupBox1", 240, 136, 57, 21},
    {"Label47", "GroupBox1", 200, 160, 95, 13, Fit::Text},
    // Buttons and the report box.
    {"Button1", "GroupBox1", 16, 192, 113, 49},
    {"Button3", "GroupBox1", 144, 216, 169, 25},
    {"Memo1", "GroupBox1", 328, 15, 281, 178},
    {"Button2", "GroupBox1", 328, 200, 281, 41},
    // Half-segment scheme.
    {"Image3", "GroupBox1", 640, 16, 329, 233},
    {"Label40", "GroupBox1", 632, 112, 18, 13, Fit::Text},
    {"Label41", "GroupBox1", 760, 224, 18, 13, Fit::Text},
    {"Label42", "GroupBox1", 896, 152, 18, 13, Fit::Text},
    {"Label44", "GroupBox1", 728, 128, 18, 13, Fit::Text},
    {"Label9", "GroupBox1", 728, 24, 184, 13, Fit::Text},
    // Development scheme: its title, the sketch status line, the picture, then the 25 ordinates from the left end
    // (tick 0) to the right end (tick 24) in two alternating rows, then the three dimension lines.
    {"Label45", "GroupBox1", 24, 256, 284, 13, Fit::Text},
    {"Label46", "GroupBox1", 352, 248, 13, 13, Fit::Text},
    {"Image2", "GroupBox1", 18, 271, 965, 274},
    {"Label12", "GroupBox1", 16, 288, 18, 13, Fit::Text},
    {"Label13", "GroupBox1", 56, 280, 18, 13, Fit::Text},
    {"Label14", "GroupBox1", 96, 288, 18, 13, Fit::Text},
    {"Label15", "GroupBox1", 136, 280, 18, 13, Fit::Text},
    {"Label16", "GroupBox1", 176, 288, 18, 13, Fit::Text},
    {"Label17", "GroupBox1", 216, 280, 18, 13, Fit::Text},
    {"Label18", "GroupBox1", 256, 288, 18, 13, Fit::Text},
    {"Label19", "GroupBox1", 296, 280, 18, 13, Fit::Text},
    {"Label20", "GroupBox1", 336, 288, 18, 13, Fit::Text},
    {"Label21", "GroupBox1", 376, 280, 18, 13, Fit::Text},
    {"Label22", "GroupBox1", 416, 288, 18, 13, Fit::Text},
    {"Label23", "GroupBox1", 448, 280, 18, 13, Fit::Text},
    {"Label24", "GroupBox1", 488, 288, 18, 13, Fit::Text},
    {"Label25", "GroupBox1", 528, 280, 18, 13, Fit::Text},
    {"Label26", "GroupBox1", 568, 288, 18, 13, Fit::Text},
    {"Label27", "GroupBox1", 608, 280, 18, 13, Fit::Text},
    {"Label28", "GroupBox1", 648, 288, 18, 13, Fit::Text},
    {"Label29", "GroupBox1", 688, 280, 18, 13, Fit::Text},
    {"Label30", "GroupBox1", 728, 288, 18, 13, Fit::Text},
    {"Label31", "GroupBox1", 768, 280, 18, 13, Fit::Text},
    {"Label32", "GroupBox1", 808, 288, 18, 13, Fit::Text},
    {"Label33", "GroupBox1", 848, 280, 18, 13, Fit::Text},
    {"Label34", "GroupBox1", 888, 288, 18, 13, Fit::Text},
    {"Label35", "GroupBox1", 928, 280, 18, 13, Fit::Text},
    {"Label36", "GroupBox1", 960, 288, 18, 13, Fit::Text},
    {"Label37", "GroupBox1", 488, 496, 30, 13, Fit::Text},
    {"Label38", "GroupBox1", 232, 432, 30, 13, Fit::Text},
    {"Label39", "GroupBox1", 88, 384, 30, 13, Fit::Text},
    // Cut allowance and material, over the blank lower right part of the development picture.
    {"Label48", "GroupBox1", 616, 392, 181, 13, Fit::WrappedText},
    {"ComboBox9", "GroupBox1", 808, 384, 57, 21},
    {"Label49", "GroupBox1", 616, 432, 249, 16, Fit::Text},
    {"Label50", "GroupBox1", 616, 456, 245, 16, Fit::Text},
    {"Label51", "GroupBox1", 616, 480, 16, 16, Fit::Text},
    {"Button9", "GroupBox1", 864, 480, 97, 25},
};

// The cutting-layout window "Раскрой" (its client area is 858 × 529).
inline constexpr Place kCuttingLayoutWindow[] = {
    {"Label1", kClient, 168, 16, 0, 0, Fit::Text},
    {"Image1", kClient, 24, 48, 817, 425},
    {"Button1", kClient, 760, 488, 75, 25},
};

// The standard pipes window "Стандартные трубы" (its client area is 696 × 480).
inline constexpr Place kStandardPipesWindow[] = {
    // The filters and the user's own table.
    {"Label1", kClient, 16, 16, 0, 0, Fit::Text},
    {"Edit1", kClient, 104, 12, 73, 21},
    {"Label2", kClient, 200, 16, 0, 0, Fit::Text},
    {"ComboBox1", kClient, 268, 12, 129, 21},
    {"Button3", kClient, 528, 10, 153, 25},
    // The pipes.
    {"StringGrid1", kClient, 16, 44, 665, 300},
    // The choices applied when a pipe is chosen.
    {"Label3", kClient, 16, 360, 0, 0, Fit::Text},
    {"ComboBox2", kClient, 136, 356, 89, 21},
    {"Label4", kClient, 256, 360, 0, 0, Fit::Text},
    {"ComboBox3", kClient, 300, 356, 257, 21},
    // The note on the sizes and their sources, then the buttons.
    {"Label5", kClient, 16, 388, 665, 52, Fit::WrappedText},
    {"Button1", kClient, 520, 447, 75, 25},
    {"Button2", kClient, 606, 447, 75, 25},
};

// The About box. Everything but the close button stands on the panel "Panel1".
inline constexpr Place kAboutBox[] = {
    {"Panel1", kClient, 16, 8, 561, 225},
    {"ProgramIcon", "Panel1", 16, 8, 32, 32},
    {"Label1", "Panel1", 72, 8, 135, 26, Fit::WrappedText},
    {"Comments", "Panel1", 320, 8, 0, 0, Fit::Text},
    {"Label5", "Panel1", 360, 8, 0, 0, Fit::Text},
    {"Label18", "Panel1", 448, 8, 0, 0, Fit::Text},
    {"Label19", "Panel1", 304, 32, 0, 0, Fit::Text},
    {"Edit2", "Panel1", 360, 24, 121, 21},
    {"Label12", "Panel1", 328, 56, 0, 0, Fit::Text},
    {"Edit1", "Panel1", 360, 48, 121, 21},
    {"Label6", "Panel1", 16, 48, 0, 0, Fit::Text},
    {"Label34", "Panel1", 64, 48, 0, 0, Fit::Text},
    {"Version", "Panel1", 16, 72, 0, 0, Fit::Text},
    {"Label2", "Panel1", 64, 72, 0, 0, Fit::Text},
    {"Label16", "Panel1", 160, 72, 0, 0, Fit::Text},
    {"Label8", "Panel1", 200, 72, 0, 0, Fit::Text},
    {"Label4", "Panel1", 16, 136, 537, 17},
    {"Label13", "Panel1", 24, 184, 0, 0, Fit::Text},
    {"OKButton", kClient, 488, 192, 81, 25},
};

// The row of `name` in `table`; a name that the table lacks does not compile where the lookup is a constant.
template <std::size_t N> consteval const Place& placeOf(const Place (&table)[N], std::string_view name) {
    const Place* found = std::find_if(table, table + N, [name](const Place& p) { return p.name == name; });
    if (found == table + N)
        throw "no control of that name in the layout table";
    return *found;
}

// `count` consecutive rows of `table` starting at the row of `first`.
template <std::size_t N>
consteval std::span<const Place> placesFrom(const Place (&table)[N], std::string_view first, std::size_t count) {
    const std::size_t start = std::size_t(&placeOf(table, first) - table);
    if (start + count > N)
        throw "the layout table ends before that many rows";
    return {table + start, count};
}

} // namespace segmentor::ui::layout
