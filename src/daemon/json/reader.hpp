#pragma once
#include <span>
#include <string_view>
#include <variant>

#include "daemon/json/parse_error.hpp"
#include "daemon/json/value.hpp"

namespace tessivo::json {

struct Selection;

using ParseResult = std::variant<Value, ParseError>;

// Exactly one JSON value, optionally surrounded by JSON white space, as a
// value tree. Never throws for bad input.
ParseResult parse(std::string_view text);

// The same, decoding in place (the text changes), and keeping only what
// `keep` selects (null: everything).
ParseResult parse_in_place(std::span<char> text, const Selection* keep = nullptr);

}  // namespace tessivo::json
