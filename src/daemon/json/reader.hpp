#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "daemon/json/value.hpp"

namespace tessivo::json {

enum class ParseErrorCode {
    EofWhileParsingList,
    EofWhileParsingObject,
    EofWhileParsingString,
    EofWhileParsingValue,
    ExpectedColon,
    ExpectedListCommaOrEnd,
    ExpectedObjectCommaOrEnd,
    ExpectedSomeIdent,
    ExpectedSomeValue,
    InvalidEscape,
    InvalidNumber,
    NumberOutOfRange,
    InvalidUnicodeCodePoint,
    ControlCharacterWhileParsingString,
    KeyMustBeAString,
    LoneLeadingSurrogateInHexEscape,
    TrailingComma,
    TrailingCharacters,
    UnexpectedEndOfHexEscape,
    RecursionLimitExceeded,
};
inline constexpr int kParseErrorCodeCount = 20;

// Arrays and objects nested this deep are refused.
inline constexpr int kMaxNesting = 128;

std::string_view message(ParseErrorCode code);

struct ParseError {
    ParseErrorCode code;
    std::size_t column;  // 1-based byte column; the text's length for errors at its end

    // "MESSAGE at line 1 column C"
    std::string describe() const;
};

using ParseResult = std::variant<Value, ParseError>;

// Exactly one JSON value, optionally surrounded by JSON white space. Never throws
// for bad input.
ParseResult parse(std::string_view text);

}  // namespace tessivo::json
