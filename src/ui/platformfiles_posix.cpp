// SPDX-License-Identifier: GPL-3.0-or-later
#include "platformfiles.h"

#include "qtbridge/convert.h"

namespace segmentor::ui {

std::filesystem::path systemPath(const QString& path) {
    return qtbridge::toPath(path);
}

// Decided when the program is built: a package installs it, a portable build is unpacked where the user wants it.
bool installedCopy(const QString&) {
    return !SEGMENTOR_PORTABLE;
}

} // namespace segmentor::ui
