// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tool pictures of the main window's actions, listed once: the program loads them from its resources by this
// table, the picture tool draws one file for each row, and CMake writes the resource file's list of them from the
// quoted file names below (src/ui/CMakeLists.txt). Plain C++ (no Qt), so that any tool can read it.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace segmentor::ui {

// Count stands last and is no picture: the number of them.
enum class ToolPicture { Cut, Copy, Paste, New, Open, Save, TileHorizontal, TileVertical, Cascade, Count };

struct ToolPictureFile {
    ToolPicture picture;
    int imageIndex;        // its index in the actions' image list
    std::string_view name; // res/icons/<name>.png, in the resources as :/icons/<name>.png
};

// clang-format off
inline constexpr ToolPictureFile kToolPictures[] = {
    {ToolPicture::Cut,            0,  "cut"},
    {ToolPicture::Copy,           1,  "copy"},
    {ToolPicture::Paste,          2,  "paste"},
    {ToolPicture::New,            6,  "new"},
    {ToolPicture::Open,           7,  "open"},
    {ToolPicture::Save,           8,  "save"},
    {ToolPicture::TileHorizontal, 15, "tilehorizontal"},
    {ToolPicture::TileVertical,   16, "tilevertical"},
    {ToolPicture::Cascade,        17, "cascade"},
};
// clang-format on

// The table lists every picture once, in the order of ToolPicture, so a picture is its row.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kToolPictures); ++i)
        if (kToolPictures[i].picture != ToolPicture(i))
            return false;
    return std::size(kToolPictures) == std::size_t(ToolPicture::Count);
}());

constexpr const ToolPictureFile& toolPictureFile(ToolPicture picture) {
    return kToolPictures[std::size_t(picture)];
}

} // namespace segmentor::ui
