// SPDX-License-Identifier: GPL-3.0-or-later
#include "error.h"

namespace segmentor {

std::string errorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message.push_back('.');
    return message;
}

} // namespace segmentor
