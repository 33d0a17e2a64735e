#pragma once
#include <cmath>
#include <cstddef>
#include <concepts>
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
//
// A sink may also know an object by its bytes (see KnowsObjects): asked
// where each object starts, it either takes the object as read and names the
// position past it, or leaves it to be read as usual.
namespace tessivo::json {

// A sink with `char* known_object(char* at, const char* end)`, asked at the
// opening brace of each object: null to have the object read as usual, or
// the position past it when the sink has taken it from bytes it read before.
// Such a sink is told where each object ends, by `end_object(const char*
// after)`, instead of `end_object()`.
template <typename Sink>
concept KnowsObjects = requires(Sink& sink, char* at) {
    { sink.known_object(at, at) } -> std::same_as<char*>;
};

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
// bit each. The innermost levels are shifted into one word and out of it
// again; only every 64th level spills the word to the heap or takes it back.
// The spilled words live outside, so that no call is given the address of
// the reader: the compiler then keeps its state where the sink's stores
// cannot reach it, instead of reloading it after each.
class OpenContainers {
public:
    explicit OpenContainers(std::vector<std::uint64_t>& outer) : outer_(outer) {}
    std::size_t depth() const { return depth_; }
    // False with no container open.
    bool innermost_is_object() const { return (innermost_ & 1) != 0; }
    void push(bool object) {
        if (depth_ != 0 && depth_ % 64 == 0) {
            spill(outer_, innermost_);
            innermost_ = 0;
        }
        innermost_ = innermost_ << 1 | static_cast<std::uint64_t>(object);
        ++depth_;
    }
    void pop() {
        --depth_;
        innermost_ >>= 1;
        if (depth_ != 0 && depth_ % 64 == 0) innermost_ = take_back(outer_);
    }

private:
    std::size_t depth_ = 0;
    std::uint64_t innermost_ = 0;         // the innermost levels, up to 64, the innermost in the lowest bit
    std::vector<std::uint64_t>& outer_;  // the words of the levels around them, the outermost first

    [[gnu::noinline]] static void spill(std::vector<std::uint64_t>& outer, std::uint64_t word) { outer.push_back(word); }
    [[gnu::noinline]] static std::uint64_t take_back(std::vector<std::uint64_t>& outer) {
        const std::uint64_t word = outer.back();
        outer.pop_back();
        return word;
    }
};

// One pass over the text without recursion: each turn of the loop reads a
// value, then closes what the value ended. The reading position lives in a
// local variable, never in the object, so it stays in a register across the
// sink's calls and the stores they make.
template <typename Sink>
class EventReader {
public:
    EventReader(std::span<char> text, Sink& sink, const ReadOptions& options, std::vector<std::uint64_t>& outer)
        : begin_(text.data()), end_(text.data() + text.size()), sink_(sink), options_(options), open_(outer) {}

    // Always inline: each sink's reader has one caller, and a daemon request
    // costs 3% more instructions when the compiler keeps it out of line.
    [[gnu::always_inline]] std::optional<ParseError> read() {
        char* p = skip_white_space(begin_);
        for (;;) {
            // A value starts here.
            if (p == end_) return fail_at_end(ParseErrorCode::EofWhileParsingValue);
            // A number, most of a request's values, is told first: its
            // digit then needs no second test in the number reader.
            if (number_detail::is_digit(*p)) {
                if (!(p = read_number(p))) return error_;
            } else switch (*p) {
                case '{':
                case '[': {
                    const bool object = *p == '{';
                    if constexpr (KnowsObjects<Sink>) {
                        char* const known = object ? sink_.known_object(p, end_) : nullptr;
                        if (known != nullptr) {
                            p = known;  // what follows it is read as usual
                            break;
                        }
                    }
                    // Checked before the container opens, so hostile nesting costs one bit a level.
                    if (open_.depth() + 1 >= options_.max_nesting) {
                        return fail_at(p, ParseErrorCode::RecursionLimitExceeded);
                    }
                    open_.push(object);
                    ++p;
                    if (object) {
                        sink_.begin_object();
                    } else {
                        sink_.begin_array();
                    }
                    p = skip_white_space(p);
                    if (p == end_) {
                        return fail_at_end(object ? ParseErrorCode::EofWhileParsingObject
                                                  : ParseErrorCode::EofWhileParsingList);
                    }
                    if (*p == (object ? '}' : ']')) break;  // closed below
                    if (object && !(p = read_member_key(p))) return error_;
                    continue;
                }
                case '"': {
                    std::string_view text;
                    if (!(p = read_string(p + 1, text))) return error_;
                    sink_.string(text);
                    break;
                }
                case 't':
                    if (!(p = read_literal(p, "true"))) return error_;
                    sink_.boolean(true);
                    break;
                case 'f':
                    if (!(p = read_literal(p, "false"))) return error_;
                    sink_.boolean(false);
                    break;
                case 'n':
                    if (!(p = read_literal(p, "null"))) return error_;
                    sink_.null();
                    break;
                default:
                    // A negative number, or else no value: the number reader tells which.
                    if (!(p = read_number(p))) return error_;
                    break;
            }

            // A value ended: close the arrays and objects it ends, then move
            // on to the next member or element.
            for (;;) {
                // Compact text goes on with a comma at once and, in an
                // object, the next key's quote: tested first, 3% of an ohm
                // request's instructions. Anything else takes the full path.
                if (p != end_ && *p == ',') [[likely]] {
                    char* const next = p + 1;
                    // An object is open only at a depth above 0.
                    if (in_object()) [[likely]] {
                        if (next != end_ && *next == '"') [[likely]] {
                            if (!(p = read_member_key(next))) return error_;
                            break;
                        }
                    } else if (open_.depth() != 0) {
                        p = skip_white_space(next);
                        if (p != end_ && *p == ']') return fail_at(p, ParseErrorCode::TrailingComma);
                        break;
                    }
                }
                p = skip_white_space(p);
                if (open_.depth() == 0) {
                    if (p == end_) return std::nullopt;
                    return fail_at(p, ParseErrorCode::TrailingCharacters);
                }
                if (p == end_) {
                    return fail_at_end(in_object() ? ParseErrorCode::EofWhileParsingObject
                                                   : ParseErrorCode::EofWhileParsingList);
                }
                if (*p == (in_object() ? '}' : ']')) {
                    ++p;
                    const bool closed_object = in_object();
                    open_.pop();
                    if (closed_object) {
                        if constexpr (KnowsObjects<Sink>) {
                            sink_.end_object(p);
                        } else {
                            sink_.end_object();
                        }
                    } else {
                        sink_.end_array();
                    }
                    continue;
                }
                if (*p != ',') {
                    return fail_at(p, in_object() ? ParseErrorCode::ExpectedObjectCommaOrEnd
                                                  : ParseErrorCode::ExpectedListCommaOrEnd);
                }
                p = skip_white_space(p + 1);
                if (in_object()) {
                    if (p == end_) return fail_at_end(ParseErrorCode::EofWhileParsingObject);
                    if (*p == '}') return fail_at(p, ParseErrorCode::TrailingComma);
                    if (!(p = read_member_key(p))) return error_;
                } else if (p != end_ && *p == ']') {
                    return fail_at(p, ParseErrorCode::TrailingComma);
                }
                break;
            }
        }
    }

private:
    char* const begin_;
    char* const end_;
    Sink& sink_;
    const ReadOptions& options_;
    OpenContainers open_;
    ParseError error_{ParseErrorCode::EofWhileParsingValue, 0};

    // Whether the innermost open container is an object; false at depth 0,
    // where the word of open levels is empty.
    bool in_object() const { return open_.innermost_is_object(); }

    char* skip_white_space(char* p) const { return p + (json::skip_white_space(p, end_) - p); }

    // Each sets the error and returns it, or null for the helpers below.
    ParseError fail_at(const char* where, ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(where - begin_) + 1};
        return error_;
    }
    ParseError fail_at_end(ParseErrorCode code) {
        error_ = ParseError{code, static_cast<std::size_t>(end_ - begin_)};
        return error_;
    }
    std::nullptr_t fail(const ErrorAt& error) {
        if (error.where == nullptr) {
            fail_at_end(error.code);
        } else {
            fail_at(error.where, error.code);
        }
        return nullptr;
    }
    std::nullptr_t fail(const char* where, ParseErrorCode code) { return fail(ErrorAt{code, where}); }

    // At a member's key, not at the end; returns where its value starts.
    [[gnu::always_inline]] char* read_member_key(char* p) {
        if (*p != '"') return fail(p, ParseErrorCode::KeyMustBeAString);
        std::string_view key;
        if (!(p = read_string(p + 1, key))) return nullptr;
        sink_.key(key);
        // The colon at once, as in compact text, is tested first.
        if (p == end_ || *p != ':') [[unlikely]] {
            p = skip_white_space(p);
            if (p == end_) return fail(nullptr, ParseErrorCode::EofWhileParsingObject);
            if (*p != ':') return fail(p, ParseErrorCode::ExpectedColon);
        }
        return skip_white_space(p + 1);
    }

    // After the opening quote; returns the position past the closing quote.
    // The usual string has no escape and is a view of the text as it is.
    [[gnu::always_inline]] char* read_string(char* start, std::string_view& out) {
        const char* stop;
        const bool found = find_non_plain(begin_, start, end_, stop);
        char* p = start + (stop - start);
        if (found && *p == '"') {
            out = std::string_view(start, static_cast<std::size_t>(p - start));
            return p + 1;
        }
        char* decoded_end;
        ErrorAt error;
        char* after = decode_string_rest(p, p, end_, decoded_end, error);
        if (after == nullptr) return fail(error);
        out = std::string_view(start, static_cast<std::size_t>(decoded_end - start));
        return after;
    }

    // At the first letter of the word, which already matched.
    char* read_literal(char* p, std::string_view word) {
        for (char expected : word) {
            if (p == end_) return fail(nullptr, ParseErrorCode::EofWhileParsingValue);
            if (*p != expected) return fail(p, ParseErrorCode::ExpectedSomeIdent);
            ++p;
        }
        return p;
    }

    // Inline, as the number reader's usual path is.
    [[gnu::always_inline]] char* read_number(char* start) {
        Number number;
        ErrorAt error;
        const char* after = json::read_number(start, end_, number, error, options_.refuse_out_of_range);
        if (after == nullptr) return fail(error);
        char* const p = start + (after - start);
        sink_.number(number, std::string_view(start, static_cast<std::size_t>(p - start)));
        return p;
    }
};

}  // namespace detail

// Reads exactly one JSON value, optionally surrounded by JSON white space,
// and reports it to `sink`; the error, if the text is not one. Decodes the
// escapes of strings in place, so the text changes. Never throws for bad
// input; what the sink throws passes through.
template <typename Sink>
[[gnu::always_inline]] inline std::optional<ParseError> read(std::span<char> text, Sink& sink,
                                                             const ReadOptions& options = {}) {
    std::vector<std::uint64_t> outer_levels;
    return detail::EventReader<Sink>(text, sink, options, outer_levels).read();
}

}  // namespace tessivo::json
