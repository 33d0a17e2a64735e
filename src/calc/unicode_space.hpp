#pragma once
#include <string_view>

namespace tessivo {

// Length in bytes of the White_Space character that `text` starts with, or 0.
std::size_t leading_space_length(std::string_view text);
// Length in bytes of the White_Space character that `text` ends with, or 0.
std::size_t trailing_space_length(std::string_view text);

// `text` without the Unicode White_Space characters at both ends (UTF-8);
// inner white space stays.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace tessivo
