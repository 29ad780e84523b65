// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/file_error.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

namespace segmentor {

// Writes `bytes` as the whole content of the file at `path`, which is made or replaced as one step: the bytes go to
// a temporary file beside the target, are flushed to the disk, and only then take the target's place, so that on
// any failure the old file stays as it was and no temporary file is left behind. The temporary file stays locked by
// its writer; one that no writer holds (its writer was killed) is removed by the next write into its folder. A
// symbolic link as the target stays a link: the file it points to is replaced. The new file keeps the old one's mode
// (set-user, set-group and sticky bits too), and its owner where the user may keep it. A folder, a device or a pipe
// as the target is refused, also through a link (/dev/stdout), and so is a file the user may not write. Where the
// folder takes no new file but the old one may be written, the old file is written in place instead: then a failure
// leaves it incomplete, and a file of the system's (/proc) gives the system's reason of that write. Throws FileError
// with the reason of the step that failed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

namespace detail {

// The steps of a write that may fail, in their order.
enum class WriteStep { CreateTemporary, Write, Flush, Replace };

// What tests put in the way of the writes made on their thread: the step `failing` fails with the system's error
// `code`, and each write call passes at most `writeLimit` bytes, as a system may.
struct WriteFault {
    std::optional<WriteStep> failing;
    int code = 0;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
};
WriteFault& writeFault();

// The temporary files of the writes: "segmentor-", a number, ".tmp", in the target's folder. Whether a file name (in
// the system's characters) is one of them.
inline constexpr std::string_view kTemporaryPrefix = "segmentor-", kTemporarySuffix = ".tmp";
template <class Char> bool isTemporaryName(std::basic_string_view<Char> name) {
    const std::size_t prefix = kTemporaryPrefix.size(), suffix = kTemporarySuffix.size();
    if (name.size() <= prefix + suffix)
        return false;
    const auto same = [](std::basic_string_view<Char> part, std::string_view ascii) {
        return std::equal(part.begin(), part.end(), ascii.begin(), ascii.end(),
                          [](Char c, char a) { return c == Char(a); });
    };
    const std::basic_string_view<Char> number = name.substr(prefix, name.size() - prefix - suffix);
    return same(name.substr(0, prefix), kTemporaryPrefix) &&
           same(name.substr(name.size() - suffix), kTemporarySuffix) &&
           std::all_of(number.begin(), number.end(), [](Char c) { return c >= Char('0') && c <= Char('9'); });
}

// The whole of `bytes` through `write(data, size)`, which writes some of them and gives how many (never 0) or throws.
template <class Write> void writeAll(std::string_view bytes, Write write) {
    while (!bytes.empty())
        bytes.remove_prefix(write(bytes.data(), bytes.size()));
}

} // namespace detail

} // namespace segmentor
