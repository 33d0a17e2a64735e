#include "daemon/json/reader.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "daemon/json/number.hpp"
#include "daemon/json/plain_bytes.hpp"
#include "daemon/json/white_space.hpp"

namespace tessivo::json {

namespace {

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

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Single pass over the text. Every parse_* returns false after recording the
// first error; the caller only propagates it.
class Reader {
public:
    explicit Reader(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    ParseResult parse_document() {
        Value value;
        skip_white_space();
        if (!parse_value(value)) return error_;
        skip_white_space();
        if (p_ != end_) {
            fail_here(ParseErrorCode::TrailingCharacters);
            return error_;
        }
        return value;
    }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
    int depth_ = 0;  // arrays and objects open around the current position
    ParseError error_{ParseErrorCode::EofWhileParsingValue, 0};

    bool at_end() const { return p_ == end_; }

    bool fail_at(const char* where, ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(where - begin_) + 1};
        return false;
    }
    bool fail_here(ParseErrorCode code) { return fail_at(p_, code); }
    bool fail_at_end(ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(end_ - begin_)};
        return false;
    }

    void skip_white_space() { p_ = json::skip_white_space(p_, end_); }

    bool parse_value(Value& out) {
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingValue);
        switch (*p_) {
            case '{':
                if (!enter()) return false;
                return parse_object(out);
            case '[':
                if (!enter()) return false;
                return parse_array(out);
            case '"':
                ++p_;
                return parse_string_body(out.data.emplace<std::string>());
            case 't':
                return parse_literal("true", Value(true), out);
            case 'f':
                return parse_literal("false", Value(false), out);
            case 'n':
                return parse_literal("null", Value(nullptr), out);
            default:
                if (*p_ == '-' || is_digit(*p_)) return parse_number(out);
                return fail_here(ParseErrorCode::ExpectedSomeValue);
        }
    }

    // Checked before descending, so hostile nesting never deepens the C++ stack.
    bool enter() {
        if (depth_ + 1 >= kMaxNesting) return fail_here(ParseErrorCode::RecursionLimitExceeded);
        ++depth_;
        ++p_;
        return true;
    }

    bool parse_literal(std::string_view word, Value value, Value& out) {
        for (char expected : word) {
            if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingValue);
            if (*p_ != expected) return fail_here(ParseErrorCode::ExpectedSomeIdent);
            ++p_;
        }
        out = std::move(value);
        return true;
    }

    bool parse_array(Value& out) {
        Array items;
        skip_white_space();
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingList);
        if (*p_ != ']') {
            for (;;) {
                if (!parse_value(items.emplace_back())) return false;
                skip_white_space();
                if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingList);
                if (*p_ == ']') break;
                if (*p_ != ',') return fail_here(ParseErrorCode::ExpectedListCommaOrEnd);
                ++p_;
                skip_white_space();
                if (!at_end() && *p_ == ']') return fail_here(ParseErrorCode::TrailingComma);
            }
        }
        ++p_;
        --depth_;
        out.data = std::move(items);
        return true;
    }

    bool parse_object(Value& out) {
        // Each object reads into its own vector, so every value is read in place
        // and a request whose keys come in order keeps the vector as it is.
        std::vector<Object::Member> members;
        skip_white_space();
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
        if (*p_ != '}') {
            members.reserve(4);
            for (;;) {
                if (*p_ != '"') return fail_here(ParseErrorCode::KeyMustBeAString);
                ++p_;
                Object::Member& member = members.emplace_back();
                if (!parse_string_body(member.first)) return false;
                skip_white_space();
                if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
                if (*p_ != ':') return fail_here(ParseErrorCode::ExpectedColon);
                ++p_;
                skip_white_space();
                if (!parse_value(member.second)) return false;
                skip_white_space();
                if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
                if (*p_ == '}') break;
                if (*p_ != ',') return fail_here(ParseErrorCode::ExpectedObjectCommaOrEnd);
                ++p_;
                skip_white_space();
                if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
                if (*p_ == '}') return fail_here(ParseErrorCode::TrailingComma);
            }
        }
        ++p_;
        --depth_;
        out.data = Object::from_members(std::move(members));
        return true;
    }

    // After the opening quote; leaves p_ past the closing quote.
    bool parse_string_body(std::string& out) {
        for (;;) {
            const char* run = p_;
            p_ = skip_plain(p_, end_);
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingString);
            char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c != '\\') return fail_here(ParseErrorCode::ControlCharacterWhileParsingString);
            ++p_;
            if (!parse_escape(out)) return false;
        }
    }

    // After the backslash.
    bool parse_escape(std::string& out) {
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingString);
        char c = *p_;
        switch (c) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                ++p_;
                return parse_unicode_escape(out);
            }
            default:
                return fail_here(ParseErrorCode::InvalidEscape);
        }
        ++p_;
        return true;
    }

    // Four hex digits after "\u"; leaves p_ on the last of them.
    bool parse_hex4(std::uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingString);
            int digit = hex_value(*p_);
            if (digit < 0) return fail_here(ParseErrorCode::UnexpectedEndOfHexEscape);
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
            if (i < 3) ++p_;
        }
        return true;
    }

    // After "\u".
    bool parse_unicode_escape(std::string& out) {
        std::uint32_t unit;
        if (!parse_hex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail_here(ParseErrorCode::InvalidUnicodeCodePoint);
        ++p_;
        if (unit < 0xD800 || unit > 0xDBFF) {
            append_utf8(unit, out);
            return true;
        }
        // A high surrogate must be followed at once by "\u" and a low surrogate.
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingString);
        if (*p_ != '\\') return fail_here(ParseErrorCode::LoneLeadingSurrogateInHexEscape);
        ++p_;
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingString);
        if (*p_ != 'u') return fail_here(ParseErrorCode::LoneLeadingSurrogateInHexEscape);
        ++p_;
        std::uint32_t low;
        if (!parse_hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail_here(ParseErrorCode::LoneLeadingSurrogateInHexEscape);
        ++p_;
        append_utf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        return true;
    }

    bool parse_number(Value& out) {
        Number number;
        NumberError error;
        const char* after = read_number(p_, end_, number, error);
        if (after == nullptr) {
            return error.where == nullptr ? fail_at_end(error.code) : fail_at(error.where, error.code);
        }
        p_ = after;
        switch (number.kind) {
            case Number::Kind::Unsigned: out.data = number.unsigned_value; break;
            case Number::Kind::Signed: out.data = number.signed_value; break;
            case Number::Kind::Double: out.data = number.double_value; break;
        }
        return true;
    }
};

}  // namespace

std::string_view message(ParseErrorCode code) {
    auto index = static_cast<std::size_t>(code);
    return index < kMessages.size() ? kMessages[index] : std::string_view("unknown error");
}

std::string ParseError::describe() const {
    std::string text(message(code));
    text += " at line 1 column ";
    text += std::to_string(column);
    return text;
}

ParseResult parse(std::string_view text) { return Reader(text).parse_document(); }

}  // namespace tessivo::json
