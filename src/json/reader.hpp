#pragma once
#include <string_view>
#include <variant>

#include "json/parse_error.hpp"
#include "json/value.hpp"

namespace tessivo::json {

using ParseResult = std::variant<Value, ParseError>;

// Exactly one JSON value, optionally surrounded by JSON white space, as a
// value tree. Never throws for bad input.
ParseResult parse(std::string_view text);

}  // namespace tessivo::json
