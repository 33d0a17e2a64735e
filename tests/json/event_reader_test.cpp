#include "json/event_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tessivo::json {
namespace {

// Writes down every event, and checks that each view lies inside the text.
class RecordingSink {
public:
    explicit RecordingSink(std::span<const char> text) : text_(text) {}
    std::string events;

    void begin_object() { events += "{ "; }
    void end_object() { events += "} "; }
    void begin_array() { events += "[ "; }
    void end_array() { events += "] "; }
    void key(std::string_view key) { events += "key:" + viewed(key) + " "; }
    void string(std::string_view text) { events += "text:" + viewed(text) + " "; }
    void number(const Number& number, std::string_view literal) {
        events += "number:" + viewed(literal) + "=" + std::to_string(number.as_double()) + " ";
    }
    void boolean(bool value) { events += value ? "true " : "false "; }
    void null() { events += "null "; }

private:
    std::span<const char> text_;

    std::string viewed(std::string_view view) {
        const bool inside = view.data() >= text_.data() && view.data() + view.size() <= text_.data() + text_.size();
        return inside ? std::string(view) : "<outside the text>";
    }
};

std::string events_of(std::string text, const ReadOptions& options = {}) {
    // text is this function's own copy, and read and the sink get the same buffer; with two
    // buffers the address check would fail.
    RecordingSink sink(text);
    if (auto error = read(text, sink, options)) return sink.events + "error: " + error->describe();
    return sink.events;
}

TEST(EventReader, ReportsEachValueInOrderWithLiteralsAndDecodedTexts) {
    EXPECT_EQ(events_of(R"( {"a" : [1.50e1, -0, "x\"y\u00e9\ud83d\ude00z"], "b\/":{}, "c":[true,false,null]} )"),
              "{ key:a [ number:1.50e1=15.000000 number:-0=0.000000 text:x\"y\xC3\xA9\xF0\x9F\x98\x80z ] "
              "key:b/ { } key:c [ true false null ] } ");
    EXPECT_EQ(events_of("[[],[[]]]"), "[ [ ] [ [ ] ] ] ");
    EXPECT_EQ(events_of("\"\""), "text: ");
}

TEST(EventReader, StopsAtTheFirstErrorAfterWhatItRead) {
    EXPECT_EQ(events_of(R"({"a":1,"b":tru)"), "{ key:a number:1=1.000000 key:b error: EOF while parsing a value at line 1 column 14");
    EXPECT_EQ(events_of("[1e400]"), "[ error: number out of range at line 1 column 2");
    EXPECT_EQ(events_of("[7,0.00012e400]"), "[ number:7=7.000000 error: number out of range at line 1 column 4");
    EXPECT_EQ(events_of("-12.5e400"), "error: number out of range at line 1 column 1");
    // Underflow is the nearest double, never refused.
    EXPECT_EQ(events_of("[1e-400,-0.001e-400]"), "[ number:1e-400=0.000000 number:-0.001e-400=-0.000000 ] ");
}

// Texts that end inside a number, in buffers of exactly their size: under
// AddressSanitizer, a read beyond the text fails the test.
TEST(EventReader, ReadsNoByteBeyondATextThatEndsInANumber) {
    for (const std::string_view head : {"0.", "[1,-7.", "123"}) {
        std::string digits;
        for (int length = 1; length <= 20; ++length) {
            digits += static_cast<char>('0' + length % 10);
            std::vector<char> text(head.begin(), head.end());
            text.insert(text.end(), digits.begin(), digits.end());
            RecordingSink sink(text);
            const auto error = read(std::span<char>(text), sink);
            if (head[0] == '[') {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->describe(), "EOF while parsing a list at line 1 column " + std::to_string(text.size()));
            } else {
                EXPECT_FALSE(error.has_value()) << sink.events;
            }
        }
    }
}

TEST(EventReader, OptionsLiftTheRangeAndNestingLimits) {
    ReadOptions lenient;
    lenient.refuse_out_of_range = false;
    lenient.max_nesting = static_cast<std::size_t>(-1);
    EXPECT_EQ(events_of("[1e400,-1E999]", lenient), "[ number:1e400=inf number:-1E999=-inf ] ");
    // Overflow or underflow by the leading digit's decade, in a fraction too, and at the text's end.
    EXPECT_EQ(events_of("[0.00012e400,-0.0e999,0.001e-400,99e-400]", lenient),
              "[ number:0.00012e400=inf number:-0.0e999=-0.000000 number:0.001e-400=0.000000 number:99e-400=0.000000 ] ");
    EXPECT_EQ(events_of("-12.5e400", lenient), "number:-12.5e400=-inf ");

    // Far deeper than any C++ stack would take in recursion.
    const std::size_t depth = 1'000'000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    std::string text = deep;
    struct DepthSink {
        std::size_t depth = 0, deepest = 0;
        void begin_array() { deepest = std::max(deepest, ++depth); }
        void end_array() { --depth; }
        void begin_object() {}
        void end_object() {}
        void key(std::string_view) {}
        void string(std::string_view) {}
        void number(const Number&, std::string_view) {}
        void boolean(bool) {}
        void null() {}
    } sink;
    EXPECT_FALSE(read(text, sink, lenient).has_value());
    EXPECT_EQ(sink.deepest, depth);
    EXPECT_EQ(sink.depth, 0u);
    text = deep;
    const auto refused = read(text, sink);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->describe(), "recursion limit exceeded at line 1 column 128");
}

// The string scan, word-wise and sixteen bytes at a time, against the byte
// test, with its answer whether it found one: every byte value at every place
// of texts shorter than a word, shorter than sixteen bytes and longer, scanned
// from the start, from within, and from fewer than sixteen bytes before the end.
TEST(PlainBytes, TheScanStopsAtTheFirstByteAStringCannotHoldAsItIs) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        ASSERT_EQ(is_plain(c), !(b < 0x20 || c == '"' || c == '\\')) << b;
        for (const std::size_t size : {std::size_t{7}, std::size_t{13}, std::size_t{40}}) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = c;
                const char* const end = text.data() + text.size();
                for (const std::size_t from : {std::size_t{0}, std::size_t{3}, std::size_t{30}}) {
                    if (from > at) continue;
                    const char* found = nullptr;
                    const bool any = find_non_plain(text.data(), text.data() + from, end, found);
                    ASSERT_EQ(found - text.data(), static_cast<std::ptrdiff_t>(is_plain(c) ? size : at))
                        << "byte " << b << " at " << at << " of " << size << " from " << from;
                    ASSERT_EQ(any, !is_plain(c)) << "byte " << b << " at " << at << " of " << size;
                    ASSERT_EQ(skip_plain(text.data(), text.data() + from, end), found);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessivo::json
