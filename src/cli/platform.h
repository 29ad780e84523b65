#pragma once

#include "cli/options.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace segmentor::cli {

// Makes the standard streams write bytes exactly as given: on Windows they would turn every LF into CR LF.
void PrepareStandardStreams();

// Writes the bytes, which are text in `encoding`, to stdout or stderr and flushes it. A file or a pipe gets the bytes
// unchanged; a console is given the text itself, so that it shows the same characters whatever its code page.
// False when the bytes could not all be written.
bool WriteStandard(std::FILE* stream, const std::string& bytes, OutputEncoding encoding);

// Opens a file for writing bytes, by a name in UTF-8; null, with errno set, when it cannot.
std::FILE* OpenForWriting(const std::string& path);

#ifdef _WIN32
// A text of the system's (UTF-16) in UTF-8.
std::string Utf8FromWide(std::wstring_view text);
#endif

} // namespace segmentor::cli
