/*
 * Turns error codes into fixed message texts and builds the full error line from a code and a
 * column, with the line number always written as 1.
 */
#include "json/parse_error.hpp"

#include <array>

namespace tessivo::json {

namespace {

// Indexed by the enumerator's value, so the order must match ParseErrorCode. One entry too few
// would still compile and leave the last message empty.
constexpr std::array<std::string_view, kParseErrorCodeCount> kMessages = {
    "EOF while parsing a list",
    "EOF while parsing an object",
    "EOF while parsing a string",
    "EOF while parsing a value",
    "expected `:`",
    "expected `,` or `]`",
    "expected `,` or `}`",
    "expected ident",
    "expected value",
    "invalid escape",
    "invalid number",
    "number out of range",
    "invalid unicode code point",
    "control character (\\u0000-\\u001F) found while parsing a string",
    "key must be a string",
    "lone leading surrogate in hex escape",
    "trailing comma",
    "trailing characters",
    "unexpected end of hex escape",
    "recursion limit exceeded",
};
static_assert(static_cast<int>(ParseErrorCode::RecursionLimitExceeded) + 1 == kParseErrorCodeCount);

}  // namespace

std::string_view message(ParseErrorCode code) {
    auto index = static_cast<std::size_t>(code);
    // A negative code becomes a huge index in the cast, so this one comparison covers both ends.
    return index < kMessages.size() ? kMessages[index] : std::string_view("unknown error");
}

std::string ParseError::describe() const {
    std::string text(message(code));
    text += " at line 1 column ";
    text += std::to_string(column);
    return text;
}

}  // namespace tessivo::json
