// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace segmentor::win {

// The system's description of a failure code (a Win32 error or an HRESULT) in UTF-8, without the line break and
// blanks that end it; empty when the system has none. It comes in the language in which the system shows the user its
// own messages (see system_message.cpp).
std::string systemMessage(unsigned long code);

} // namespace segmentor::win
