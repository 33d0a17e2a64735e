#include "calc/unicode_space.hpp"

namespace tessivo {
namespace {

using Byte = unsigned char;

constexpr bool is_ascii_space(Byte c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Whether the two- or three-byte UTF-8 sequence is a White_Space character:
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
constexpr bool is_two_byte_space(Byte b0, Byte b1) {
    return b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0);
}

constexpr bool is_three_byte_space(Byte b0, Byte b1, Byte b2) {
    switch (b0) {
        case 0xE1: return b1 == 0x9A && b2 == 0x80;
        case 0xE2:
            if (b1 == 0x80) return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF;
            return b1 == 0x81 && b2 == 0x9F;
        case 0xE3: return b1 == 0x80 && b2 == 0x80;
        default: return false;
    }
}

Byte byte_at(std::string_view text, std::size_t i) { return static_cast<Byte>(text[i]); }

}  // namespace

std::size_t leading_space_length(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 1 && is_ascii_space(byte_at(text, 0))) return 1;
    if (n >= 2 && is_two_byte_space(byte_at(text, 0), byte_at(text, 1))) return 2;
    if (n >= 3 && is_three_byte_space(byte_at(text, 0), byte_at(text, 1), byte_at(text, 2))) return 3;
    return 0;
}

std::size_t trailing_space_length(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 1 && is_ascii_space(byte_at(text, n - 1))) return 1;
    if (n >= 2 && is_two_byte_space(byte_at(text, n - 2), byte_at(text, n - 1))) return 2;
    if (n >= 3 && is_three_byte_space(byte_at(text, n - 3), byte_at(text, n - 2), byte_at(text, n - 1)))
        return 3;
    return 0;
}

std::string_view trim_unicode_space(std::string_view text) {
    // The usual line starts and ends with a visible ASCII character.
    if (!text.empty() && byte_at(text, 0) > ' ' && byte_at(text, 0) < 0x80 && byte_at(text, text.size() - 1) > ' ' &&
        byte_at(text, text.size() - 1) < 0x80) {
        return text;
    }
    while (std::size_t n = leading_space_length(text)) text.remove_prefix(n);
    while (std::size_t n = trailing_space_length(text)) text.remove_suffix(n);
    return text;
}

}  // namespace tessivo
