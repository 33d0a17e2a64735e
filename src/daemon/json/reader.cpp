#include "daemon/json/reader.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

// A byte that a string copies as it is: not '"', '\\' or a control character.
bool is_plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u != '"' && u != '\\' && u >= 0x20;
}

// How many of the eight bytes in `word`, first byte lowest, are plain before
// the first that is not. The has-less-than and has-zero-byte tests can mark a
// byte wrongly only above a byte marked rightly, so the lowest mark is exact.
unsigned plain_prefix_length(std::uint64_t word) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto zero_bytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t marks =
        ((word - kOnes * 0x20) & ~word & kHighs) | zero_bytes(word ^ (kOnes * '"')) | zero_bytes(word ^ (kOnes * '\\'));
    return marks == 0 ? 8 : static_cast<unsigned>(std::countr_zero(marks)) / 8;
}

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

    void skip_white_space() {
        // Compact requests have none: one comparison tells.
        if (p_ != end_ && static_cast<unsigned char>(*p_) > ' ') return;
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Past the bytes a string copies as they are, eight at a time while the
    // text has eight left.
    void skip_plain_run() {
        while (end_ - p_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p_, 8);
            const unsigned plain = plain_prefix_length(word);
            p_ += plain;
            if (plain < 8) return;
        }
        while (p_ != end_ && is_plain(*p_)) ++p_;
    }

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
            skip_plain_run();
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
        const char* start = p_;
        bool negative = *p_ == '-';
        if (negative) ++p_;
        if (at_end()) return fail_at_end(ParseErrorCode::InvalidNumber);
        const char* int_begin = p_;
        if (*p_ == '0') {
            ++p_;
            if (!at_end() && is_digit(*p_)) return fail_here(ParseErrorCode::InvalidNumber);
        } else if (is_digit(*p_)) {
            while (!at_end() && is_digit(*p_)) ++p_;
        } else {
            return fail_here(ParseErrorCode::InvalidNumber);
        }
        const char* int_end = p_;

        const char* frac_begin = p_;
        const char* frac_end = p_;
        if (!at_end() && *p_ == '.') {
            ++p_;
            if (!skip_digits()) return false;
            frac_begin = int_end + 1;
            frac_end = p_;
        }

        std::int64_t exponent = 0;
        bool has_exponent = false;
        if (!at_end() && (*p_ == 'e' || *p_ == 'E')) {
            has_exponent = true;
            ++p_;
            bool exponent_negative = false;
            if (!at_end() && (*p_ == '+' || *p_ == '-')) {
                exponent_negative = *p_ == '-';
                ++p_;
            }
            const char* digits = p_;
            if (!skip_digits()) return false;
            for (const char* d = digits; d != p_; ++d) {
                // Saturates: only the order of magnitude matters beyond this.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (*d - '0');
            }
            if (exponent_negative) exponent = -exponent;
        }

        if (frac_begin == frac_end && !has_exponent && read_integer(negative, int_begin, int_end, out)) return true;

        double value = 0;
        if (read_short_decimal(negative, int_begin, int_end, frac_begin, frac_end, exponent, value)) {
            out.data = value;
            return true;
        }
        auto [ptr, ec] = std::from_chars(start, p_, value);
        if (ec == std::errc::result_out_of_range) {
            if (decimal_magnitude(int_begin, int_end, frac_begin, frac_end, exponent) >= 0) {
                return fail_at(start, ParseErrorCode::NumberOutOfRange);
            }
            value = negative ? -0.0 : 0.0;  // underflow: the nearest double is zero
        } else if (ec != std::errc() || ptr != p_) {
            return fail_at(start, ParseErrorCode::InvalidNumber);
        }
        out.data = value;
        return true;
    }

    // One or more digits.
    bool skip_digits() {
        if (at_end()) return fail_at_end(ParseErrorCode::InvalidNumber);
        if (!is_digit(*p_)) return fail_here(ParseErrorCode::InvalidNumber);
        while (!at_end() && is_digit(*p_)) ++p_;
        return true;
    }

    // The integer as u64 or i64 when it fits; false sends it on as a double.
    static bool read_integer(bool negative, const char* digits, const char* digits_end, Value& out) {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t magnitude = 0;
        for (const char* d = digits; d != digits_end; ++d) {
            auto digit = static_cast<std::uint64_t>(*d - '0');
            if (magnitude > (kMax - digit) / 10) return false;
            magnitude = magnitude * 10 + digit;
        }
        if (!negative) {
            out.data = magnitude;
            return true;
        }
        constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
        if (magnitude > kMinMagnitude) return false;
        out.data = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                              : -static_cast<std::int64_t>(magnitude);
        return true;
    }

    // The usual short decimal without the general conversion: with at most 15
    // digits the digits are an exact double, and so is a power of ten up to
    // 1e22, so one multiplication or division rounds correctly, as from_chars
    // does. False leaves the literal to from_chars.
    static bool read_short_decimal(bool negative, const char* int_begin, const char* int_end,
                                   const char* frac_begin, const char* frac_end, std::int64_t exponent,
                                   double& out) {
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if ((int_end - int_begin) + (frac_end - frac_begin) > 15) return false;
        const std::int64_t scale = exponent - (frac_end - frac_begin);
        if (scale < -22 || scale > 22) return false;
        std::uint64_t digits = 0;
        for (const char* d = int_begin; d != int_end; ++d) digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
        for (const char* d = frac_begin; d != frac_end; ++d) digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
        double value = static_cast<double>(digits);
        value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
        out = negative ? -value : value;
        return true;
    }

    // Power of ten of the literal's leading significant digit. Only asked when
    // the conversion left the range of a double, so the sign tells overflow from
    // underflow with a margin of hundreds of decades.
    static std::int64_t decimal_magnitude(const char* int_begin, const char* int_end, const char* frac_begin,
                                          const char* frac_end, std::int64_t exponent) {
        if (*int_begin != '0') return (int_end - int_begin - 1) + exponent;
        for (const char* d = frac_begin; d != frac_end; ++d) {
            if (*d != '0') return -(d - frac_begin + 1) + exponent;
        }
        return std::numeric_limits<std::int64_t>::min();  // zero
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
