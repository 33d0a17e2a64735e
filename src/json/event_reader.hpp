#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "json/number.hpp"
#include "json/parse_error.hpp"
#include "json/plain_bytes.hpp"
#include "json/white_space.hpp"

// The one JSON grammar of the program. It reads a text from start to end and
// reports what it finds to a sink, the way Boost.JSON's basic_parser drives a
// handler; what is kept of the document is the sink's business. A sink has
// these members, called in document order:
//
//   void begin_object();  void key(std::string_view key);  void end_object();
//   void begin_array();   void end_array();
//   void string(std::string_view text);
//   void number(const Number& number, std::string_view literal);
//   void boolean(bool value);
//   void null();
//
// Texts and keys arrive unescaped, as views into the text itself: escapes are
// decoded in place, so the views stay valid as long as the text. A number
// comes with its value and its literal text. A sink that wants the elements of
// a top-level array one by one counts the depth itself. After an error the
// sink has seen part of the document; callers drop what it built.
namespace tessivo::json {

// Arrays and objects nested this deep are refused.
inline constexpr std::size_t kMaxNesting = 128;

struct ReadOptions {
    // Nesting this deep is refused. The reader keeps its own stack on the
    // heap, never the C++ stack, so a sink that stores no deep values may lift it.
    std::size_t max_nesting = kMaxNesting;
    // A number beyond the range of a double is refused, or else passed on as
    // an infinite double with its literal.
    bool refuse_out_of_range = true;
};

// Decodes the rest of a string whose first byte that is not plain is at `p`,
// writing the decoded bytes from `write` on, which stays behind `p`. Returns
// the position past the closing quote and sets `decoded_end`, or returns null
// and sets `error`.
char* decode_string_rest(char* write, char* p, char* end, char*& decoded_end, ErrorAt& error);

namespace detail {

// The kinds of the arrays and objects open around the reading position, one
// bit each; the usual depth needs no allocation.
class OpenContainers {
public:
    std::size_t depth() const { return depth_; }
    bool innermost_is_object() const {
        const std::size_t level = depth_ - 1;
        return (word(level) >> (level % 64)) & 1;
    }
    void push(bool object) {
        const std::size_t level = depth_++;
        if (level / 64 >= kInlineWords + more_.size()) more_.push_back(0);
        std::uint64_t& bits = word(level);
        const std::uint64_t mask = std::uint64_t{1} << (level % 64);
        bits = object ? bits | mask : bits & ~mask;
    }
    void pop() { --depth_; }

private:
    static constexpr std::size_t kInlineWords = 2;
    std::size_t depth_ = 0;
    std::uint64_t inline_[kInlineWords] = {};
    std::vector<std::uint64_t> more_;

    std::uint64_t& word(std::size_t level) {
        return level / 64 < kInlineWords ? inline_[level / 64] : more_[level / 64 - kInlineWords];
    }
    std::uint64_t word(std::size_t level) const {
        return level / 64 < kInlineWords ? inline_[level / 64] : more_[level / 64 - kInlineWords];
    }
};

// One pass over the text without recursion: each step either reads a value
// or closes what the value ended.
template <typename Sink>
class EventReader {
public:
    EventReader(std::span<char> text, Sink& sink, const ReadOptions& options)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), sink_(sink), options_(options) {}

    std::optional<ParseError> read() {
        skip_white_space();
        Step step = Step::ValueFollows;
        while (step == Step::ValueFollows) {
            step = begin_value();
            while (step == Step::ValueEnded) step = after_value();
        }
        if (step == Step::Failed) return error_;
        return std::nullopt;
    }

private:
    enum class Step { ValueFollows, ValueEnded, DocumentEnded, Failed };

    char* const begin_;
    char* p_;
    char* const end_;
    Sink& sink_;
    const ReadOptions& options_;
    OpenContainers open_;
    ParseError error_{ParseErrorCode::EofWhileParsingValue, 0};

    bool at_end() const { return p_ == end_; }
    void skip_white_space() { p_ = begin_ + (json::skip_white_space(p_, end_) - begin_); }

    Step fail_at(const char* where, ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(where - begin_) + 1};
        return Step::Failed;
    }
    Step fail_here(ParseErrorCode code) { return fail_at(p_, code); }
    Step fail_at_end(ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(end_ - begin_)};
        return Step::Failed;
    }
    Step fail(const ErrorAt& error) {
        return error.where == nullptr ? fail_at_end(error.code) : fail_at(error.where, error.code);
    }

    // At the first byte of a value, white space skipped. Inlined into read(),
    // which saves an ohm request 5% of its instructions.
    [[gnu::always_inline]] Step begin_value() {
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingValue);
        switch (*p_) {
            case '{': return open_object();
            case '[': return open_array();
            case '"': {
                ++p_;
                std::string_view text;
                if (!read_string(text)) return Step::Failed;
                sink_.string(text);
                return Step::ValueEnded;
            }
            case 't':
                if (!read_literal("true")) return Step::Failed;
                sink_.boolean(true);
                return Step::ValueEnded;
            case 'f':
                if (!read_literal("false")) return Step::Failed;
                sink_.boolean(false);
                return Step::ValueEnded;
            case 'n':
                if (!read_literal("null")) return Step::Failed;
                sink_.null();
                return Step::ValueEnded;
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return read_number();
                return fail_here(ParseErrorCode::ExpectedSomeValue);
        }
    }

    // After a value: closes the arrays and objects it ends, one per step, or
    // moves on to the next member or element.
    Step after_value() {
        skip_white_space();
        if (open_.depth() == 0) return at_end() ? Step::DocumentEnded : fail_here(ParseErrorCode::TrailingCharacters);
        if (open_.innermost_is_object()) {
            if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
            if (*p_ == '}') return close_object();
            if (*p_ != ',') return fail_here(ParseErrorCode::ExpectedObjectCommaOrEnd);
            ++p_;
            skip_white_space();
            if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
            if (*p_ == '}') return fail_here(ParseErrorCode::TrailingComma);
            return read_member_key();
        }
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingList);
        if (*p_ == ']') return close_array();
        if (*p_ != ',') return fail_here(ParseErrorCode::ExpectedListCommaOrEnd);
        ++p_;
        skip_white_space();
        if (!at_end() && *p_ == ']') return fail_here(ParseErrorCode::TrailingComma);
        return Step::ValueFollows;
    }

    // Checked before the container opens, so hostile nesting costs one bit a level.
    bool enter(bool object) {
        if (open_.depth() + 1 >= options_.max_nesting) {
            fail_here(ParseErrorCode::RecursionLimitExceeded);
            return false;
        }
        open_.push(object);
        ++p_;
        return true;
    }

    Step open_object() {
        if (!enter(true)) return Step::Failed;
        sink_.begin_object();
        skip_white_space();
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
        if (*p_ == '}') return close_object();
        return read_member_key();
    }

    Step close_object() {
        ++p_;
        open_.pop();
        sink_.end_object();
        return Step::ValueEnded;
    }

    Step open_array() {
        if (!enter(false)) return Step::Failed;
        sink_.begin_array();
        skip_white_space();
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingList);
        if (*p_ == ']') return close_array();
        return Step::ValueFollows;
    }

    Step close_array() {
        ++p_;
        open_.pop();
        sink_.end_array();
        return Step::ValueEnded;
    }

    // At a member's key, not at the end; leaves p_ at its value.
    Step read_member_key() {
        if (*p_ != '"') return fail_here(ParseErrorCode::KeyMustBeAString);
        ++p_;
        std::string_view key;
        if (!read_string(key)) return Step::Failed;
        sink_.key(key);
        skip_white_space();
        if (at_end()) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
        if (*p_ != ':') return fail_here(ParseErrorCode::ExpectedColon);
        ++p_;
        skip_white_space();
        return Step::ValueFollows;
    }

    // After the opening quote; leaves p_ past the closing quote. The usual
    // string has no escape and is a view of the text as it is.
    bool read_string(std::string_view& out) {
        char* const start = p_;
        p_ = start + (skip_plain(start, end_) - start);
        if (!at_end() && *p_ == '"') {
            out = std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        char* decoded_end;
        ErrorAt error;
        char* after = decode_string_rest(p_, p_, end_, decoded_end, error);
        if (after == nullptr) {
            fail(error);
            return false;
        }
        out = std::string_view(start, static_cast<std::size_t>(decoded_end - start));
        p_ = after;
        return true;
    }

    // At the first letter of the word, which already matched.
    bool read_literal(std::string_view word) {
        for (char expected : word) {
            if (at_end()) {
                fail_at_end(ParseErrorCode::EofWhileParsingValue);
                return false;
            }
            if (*p_ != expected) {
                fail_here(ParseErrorCode::ExpectedSomeIdent);
                return false;
            }
            ++p_;
        }
        return true;
    }

    Step read_number() {
        char* const start = p_;
        Number number;
        ErrorAt error;
        const char* after = json::read_number(start, end_, number, error);
        if (after == nullptr) return fail(error);
        // Only a literal beyond the range of a double reads as infinite.
        if (options_.refuse_out_of_range && number.kind == Number::Kind::Double && std::isinf(number.double_value)) {
            return fail_at(start, ParseErrorCode::NumberOutOfRange);
        }
        p_ = start + (after - start);
        sink_.number(number, std::string_view(start, static_cast<std::size_t>(p_ - start)));
        return Step::ValueEnded;
    }
};

}  // namespace detail

// Reads exactly one JSON value, optionally surrounded by JSON white space,
// and reports it to `sink`; the error, if the text is not one. Decodes the
// escapes of strings in place, so the text changes. Never throws for bad
// input; what the sink throws passes through.
template <typename Sink>
std::optional<ParseError> read(std::span<char> text, Sink& sink, const ReadOptions& options = {}) {
    return detail::EventReader<Sink>(text, sink, options).read();
}

}  // namespace tessivo::json
