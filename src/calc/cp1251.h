#pragma once

#include <string>
#include <string_view>

namespace segmentor {

// Code page 1251 conversions for the report file's encoding. A character that code page 1251 cannot hold, or a
// malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

} // namespace segmentor
