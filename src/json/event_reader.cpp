#include "json/event_reader.hpp"

#include <cstdint>
#include <cstring>

namespace tessivo::json {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char* append_utf8(std::uint32_t cp, char* out) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Decodes the escapes of one string. Every escape is at least as long as the
// bytes it stands for, so the write position never passes the read position.
class StringDecoder {
public:
    StringDecoder(char* write, char* p, char* end) : w_(write), p_(p), end_(end) {}

    char* run(char*& decoded_end, ErrorAt& error) {
        for (;;) {
            if (p_ == end_) {
                fail(error, ParseErrorCode::EofWhileParsingString, nullptr);
                return nullptr;
            }
            if (*p_ == '"') {
                decoded_end = w_;
                return p_ + 1;
            }
            if (*p_ != '\\') {
                fail(error, ParseErrorCode::ControlCharacterWhileParsingString, p_);
                return nullptr;
            }
            ++p_;
            if (!escape(error)) return nullptr;
            char* const run = p_;
            p_ = run + (skip_plain(w_, run, end_) - run);  // from w_ on, all is text
            std::memmove(w_, run, static_cast<std::size_t>(p_ - run));
            w_ += p_ - run;
        }
    }

private:
    char* w_;  // next decoded byte
    char* p_;  // next byte to read
    char* const end_;

    static bool fail(ErrorAt& error, ParseErrorCode code, const char* where) {
        error = ErrorAt{code, where};
        return false;
    }

    // After the backslash.
    bool escape(ErrorAt& error) {
        if (p_ == end_) return fail(error, ParseErrorCode::EofWhileParsingString, nullptr);
        char decoded;
        switch (*p_) {
            case '"': decoded = '"'; break;
            case '\\': decoded = '\\'; break;
            case '/': decoded = '/'; break;
            case 'b': decoded = '\b'; break;
            case 'f': decoded = '\f'; break;
            case 'n': decoded = '\n'; break;
            case 'r': decoded = '\r'; break;
            case 't': decoded = '\t'; break;
            case 'u': ++p_; return unicode_escape(error);
            default: return fail(error, ParseErrorCode::InvalidEscape, p_);
        }
        *w_++ = decoded;
        ++p_;
        return true;
    }

    // Four hex digits; leaves p_ on the last of them.
    bool hex4(std::uint32_t& unit, ErrorAt& error) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) return fail(error, ParseErrorCode::EofWhileParsingString, nullptr);
            const int digit = hex_value(*p_);
            if (digit < 0) return fail(error, ParseErrorCode::UnexpectedEndOfHexEscape, p_);
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
            if (i < 3) ++p_;
        }
        return true;
    }

    // After "\u".
    bool unicode_escape(ErrorAt& error) {
        std::uint32_t unit;
        if (!hex4(unit, error)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(error, ParseErrorCode::InvalidUnicodeCodePoint, p_);
        ++p_;
        if (unit < 0xD800 || unit > 0xDBFF) {
            w_ = append_utf8(unit, w_);
            return true;
        }
        // A high surrogate must be followed at once by "\u" and a low surrogate.
        if (p_ == end_) return fail(error, ParseErrorCode::EofWhileParsingString, nullptr);
        if (*p_ != '\\') return fail(error, ParseErrorCode::LoneLeadingSurrogateInHexEscape, p_);
        ++p_;
        if (p_ == end_) return fail(error, ParseErrorCode::EofWhileParsingString, nullptr);
        if (*p_ != 'u') return fail(error, ParseErrorCode::LoneLeadingSurrogateInHexEscape, p_);
        ++p_;
        std::uint32_t low;
        if (!hex4(low, error)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail(error, ParseErrorCode::LoneLeadingSurrogateInHexEscape, p_);
        ++p_;
        w_ = append_utf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), w_);
        return true;
    }
};

}  // namespace

char* decode_string_rest(char* write, char* p, char* end, char*& decoded_end, ErrorAt& error) {
    return StringDecoder(write, p, end).run(decoded_end, error);
}

}  // namespace tessivo::json
