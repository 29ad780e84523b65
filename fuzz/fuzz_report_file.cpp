// SPDX-License-Identifier: GPL-3.0-or-later
// Report file conversion on any bytes. Read as a file, they give a text whose line breaks are all CR LF and which
// writes back as the bytes up to the first zero byte with every line break as CR LF. Taken as the report box's text
// (not necessarily UTF-8), they write a file whose breaks are all CR LF, which holds a zero byte only where the text
// does, and which reads and writes back unchanged.
#include "calc/report_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// What a file is saved as after it has been opened: the bytes up to the first zero byte, every CR LF, lone CR and
// lone LF as CR LF.
std::string normalised(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const bool crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crBeforeLf)
            continue; // the LF writes the break
        if (bytes[i] == '\r' || bytes[i] == '\n')
            out += "\r\n";
        else
            out += bytes[i];
    }
    return out;
}

// Whether every CR is followed by an LF and every LF follows a CR.
bool breaksAreCrLf(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))
            return false;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = segmentor::decodeReportFile(bytes);
    if (text.find('\0') != std::string::npos || !breaksAreCrLf(text))
        __builtin_trap();
    if (segmentor::encodeReportText(text) != normalised(bytes))
        __builtin_trap();

    // Only a zero byte of the text gives a zero byte in the file: no malformed sequence (an overlong form of zero
    // above all) may write one.
    const std::string file = segmentor::encodeReportText(bytes);
    if (!breaksAreCrLf(file) || file.size() > 2 * bytes.size())
        __builtin_trap();
    if ((file.find('\0') == std::string::npos) != (bytes.find('\0') == std::string_view::npos))
        __builtin_trap();
    if (file.find('\0') == std::string::npos && segmentor::encodeReportText(segmentor::decodeReportFile(file)) != file)
        __builtin_trap();
    const std::string lines[] = {std::string(bytes), std::string(bytes)};
    if (segmentor::encodeReportLines(lines) != file + "\r\n" + file + "\r\n")
        __builtin_trap();
    return 0;
}
