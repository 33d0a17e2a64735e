#pragma once
#include <string_view>

namespace tessivo::daemon {

// No byte above 0x7F: ASCII, which is UTF-8 as it is.
bool is_ascii(std::string_view bytes);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

}  // namespace tessivo::daemon
