// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/file_error.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace segmentor {

// The whole content of the file, or nothing as soon as it proves longer than `limit` bytes. Never waits for a source
// that has nothing to give: on POSIX systems a pipe or a terminal reads as empty; on Windows only a file on a disk is
// read, and the file may be read but not written by others meanwhile. Throws FileError.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::uint64_t limit);

namespace detail {

// What both systems' readers share: the source read in chunks through `read(buffer, wanted)`, which gives how many
// bytes it put there (0 at the end) or throws FileError; the whole content, or nothing as soon as it proves longer
// than `limit`. A size that the system knows beforehand refuses a larger file unread and sizes the buffer once.
template <class Read>
std::optional<std::string> readInChunks(std::optional<std::uint64_t> knownSize, std::uint64_t limit, Read read) {
    constexpr std::uint64_t kChunk = 64 * 1024;
    std::string bytes;
    if (knownSize) {
        if (*knownSize > limit)
            return std::nullopt;
        bytes.reserve(std::size_t(*knownSize) + 1);
    }
    for (;;) {
        const std::size_t have = bytes.size();
        const std::uint64_t wanted = std::min<std::uint64_t>(kChunk, limit + 1 - have);
        bytes.resize(have + std::size_t(wanted));
        const std::size_t got = read(bytes.data() + have, std::size_t(wanted));
        bytes.resize(have + got);
        if (got == 0)
            return bytes;
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace detail

} // namespace segmentor
