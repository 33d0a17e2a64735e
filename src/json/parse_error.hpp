#pragma once
#include <cstddef>
#include <string>
#include <string_view>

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

std::string_view message(ParseErrorCode code);

struct ParseError {
    ParseErrorCode code;
    std::size_t column;  // 1-based byte column; the text's length for errors at its end

    // "MESSAGE at line 1 column C"
    std::string describe() const;
};

// Where and why a piece of the text was refused; `where` is null for the end
// of the text.
struct ErrorAt {
    ParseErrorCode code;
    const char* where;
};

}  // namespace tessivo::json
