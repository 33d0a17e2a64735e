#pragma once
#include <optional>
#include <string_view>

namespace tessivo {

// Typed input to a number: trims Unicode White_Space, then accepts an optional
// sign followed by inf / infinity / nan (any case) or a decimal number with an
// optional exponent. Correctly rounded; anything else gives nothing.
std::optional<double> read_number(std::string_view text);

// The number `text` reads as, or `fallback` when it reads as none.
inline double parse_num(std::string_view text, double fallback) { return read_number(text).value_or(fallback); }

}  // namespace tessivo
