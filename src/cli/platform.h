// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/options.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace segmentor::cli {

// Takes the user's language and character type from the environment, so that the system's reasons for a failure
// come in the user's language; makes the standard streams take bytes exactly as given (on Windows they would turn
// every LF into CR LF), and holds the place of a standard stream that the caller closed, so that writing to it fails
// with the system's reason and no file that the program opens takes its number.
void prepareProcess();

enum class StandardStream { Output, Error };

// Writes the bytes, which are text in `encoding`, to the stream. A file or a pipe gets the bytes unchanged; a
// console is given the text itself, so that it shows the same characters whatever its code page.
// Throws FileError with the system's reason when they could not all be written.
void writeStandard(StandardStream stream, std::string_view bytes, OutputEncoding encoding);

// A message of the program's (UTF-8, no control characters but line feeds) in the encoding that standard error
// uses for every message: the locale's where it names one other than UTF-8 (POSIX systems; a character that it
// cannot hold becomes "?"), otherwise UTF-8. On Windows a console is given the text itself.
void writeStandardError(std::string_view message);

// Whether standard error goes to a terminal (a console on Windows).
bool standardErrorIsTerminal();

// A source of bytes read in turn: a file or standard input.
class Input {
public:
    virtual ~Input() = default;
    // Puts up to `size` bytes into `buffer` and gives how many; 0 at the end. Throws FileError.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // The whole size when the system knows it beforehand (a file on a disk).
    virtual std::optional<std::uint64_t> size() const = 0;
};

// Opens the file by its name in UTF-8, or standard input for "-". Throws FileError.
std::unique_ptr<Input> openInput(const std::string& path);

} // namespace segmentor::cli
