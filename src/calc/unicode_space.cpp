#include "calc/unicode_space.hpp"

#include <array>

namespace tessivo {
namespace {

// The multi-byte White_Space characters in UTF-8; the one-byte ones are
// U+0009..U+000D and U+0020.
constexpr std::array<std::string_view, 18> kWideSpaces{{
    "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F",
}};
constexpr std::string_view kIdeographicSpace = "\u3000";

constexpr bool is_ascii_space(unsigned char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

}  // namespace

std::size_t leading_space_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80) return is_ascii_space(first) ? 1 : 0;
    if (text.starts_with(kIdeographicSpace)) return kIdeographicSpace.size();
    for (std::string_view space : kWideSpaces)
        if (text.starts_with(space)) return space.size();
    return 0;
}

std::size_t trailing_space_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto last = static_cast<unsigned char>(text.back());
    if (last < 0x80) return is_ascii_space(last) ? 1 : 0;
    if (text.ends_with(kIdeographicSpace)) return kIdeographicSpace.size();
    for (std::string_view space : kWideSpaces)
        if (text.ends_with(space)) return space.size();
    return 0;
}

std::string_view trim_unicode_space(std::string_view text) {
    while (std::size_t n = leading_space_length(text)) text.remove_prefix(n);
    while (std::size_t n = trailing_space_length(text)) text.remove_suffix(n);
    return text;
}

}  // namespace tessivo
