#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace tessivo::json {

// Compact JSON: no white space, members in key byte order, control characters
// escaped (short forms where JSON has them, else lower-case \u00xx), everything
// else as raw UTF-8.
void write(const Value& value, std::string& out);
// The same for an object, without wrapping it in a Value first.
void write(const Object& object, std::string& out);
void write_string(std::string_view text, std::string& out);
// The text as write_string writes it, without the quotes.
void write_string_content(std::string_view text, std::string& out);
// The same bytes at `out`, which has room for kMaxEscapeBytes for each byte
// of the text; returns their end.
inline constexpr std::size_t kMaxEscapeBytes = 6;
char* write_string_content(char* out, std::string_view text);
std::string to_string(const Value& value);

}  // namespace tessivo::json
