#pragma once
#include <string_view>

namespace tessivo {

// Typed input to a number: trims Unicode White_Space, then accepts an optional
// sign followed by inf / infinity / nan (any case) or a decimal number with an
// optional exponent. Correctly rounded; anything else gives `fallback`.
double parse_num(std::string_view text, double fallback);

}  // namespace tessivo
