#pragma once

#include <string>
#include <string_view>

namespace segmentor::cli {

// Whether the bytes are UTF-8 text: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool isValidUtf8(std::string_view text);

// Whether the text holds a control character: U+0000 to U+001F, U+007F or U+0080 to U+009F.
bool hasControlCharacter(std::string_view text);

// The text as it may be shown on a terminal: every control character as "\xNN" (its code), every byte that is not
// part of a UTF-8 character as "\xNN" (the byte); everything else unchanged.
std::string escaped(std::string_view text);

} // namespace segmentor::cli
