// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace segmentor {

// Report text files: code page 1251, lines ended by CR LF, no byte-order mark.

// The whole text (UTF-8, lines separated by LF, CR LF or a lone CR) as file bytes: every line break becomes
// CR LF; a character that code page 1251 cannot hold (or a malformed UTF-8 sequence) is written as "?".
std::string encodeReportText(std::string_view utf8Text);

// Lines as file bytes, each line followed by CR LF (what a calculation's report is).
std::string encodeReportLines(std::span<const std::string> lines);

// File bytes as UTF-8 text: the text ends at the first zero byte; every CR LF, lone CR and lone LF becomes CR LF.
std::string decodeReportFile(std::string_view bytes);

} // namespace segmentor
