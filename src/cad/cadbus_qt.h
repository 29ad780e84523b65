// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

namespace segmentor::cad::bus {

// A name of the bus protocol, or any other UTF-8 text, as the Qt string that Qt DBus takes.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace segmentor::cad::bus
