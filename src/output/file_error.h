// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace segmentor {

// The system's description of an error code (errno on POSIX systems, a Win32 error code on Windows), in the user's
// language as the system words it, in UTF-8, without a closing line break.
std::string systemErrorText(int code);

// A file that cannot be read or written; what() is the system's description of why, in UTF-8.
class FileError : public std::runtime_error {
public:
    explicit FileError(int code) : std::runtime_error(systemErrorText(code)), code_(code) {}
    // The system's error code that the description words.
    int code() const { return code_; }

private:
    int code_;
};

} // namespace segmentor
