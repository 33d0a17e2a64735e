/*
 * Checks the JSON writer byte for byte: the escaping of strings, the compact layout of arrays and
 * objects, and the text chosen for numbers of different kinds. Strings take two routes, one that
 * appends to a std::string and one that writes through a pointer into room the caller has sized,
 * and the first serves as the reference for the second. Whole values go through to_string or
 * write. Expected texts are spelled out in full, so a change of key order, spacing or digits shows
 * up as a failure.
 */
#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tessivo::json {
namespace {

using namespace std::string_literals;

// The string starts out empty, so what comes back is just the literal, surrounding quotes
// included.
std::string written_string(std::string_view text) {
    std::string out;
    write_string(text, out);
    return out;
}

TEST(Writer, EscapesEveryControlCharacter) {
    const char* expected[0x20] = {
        "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
        "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
        "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
        "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
    };
    // The letters on both sides show that an escape neither swallows nor shifts its neighbours.
    // Code 0 is covered too, since it is added as a char to a string that knows its length.
    for (int c = 0; c < 0x20; ++c) {
        std::string text = "a";
        text += static_cast<char>(c);
        text += 'b';
        EXPECT_EQ(written_string(text), "\"a"s + expected[c] + "b\"") << c;
    }
}

TEST(Writer, EscapesQuoteAndBackslashAndLeavesTheRestRaw) {
    EXPECT_EQ(written_string(R"(say "hi" \ bye)"), R"("say \"hi\" \\ bye")");
    EXPECT_EQ(written_string("a/b"), "\"a/b\"");
    // DEL lies above the control range that JSON requires to be escaped, so it passes through
    // unchanged, as do the two-, three- and four-byte UTF-8 sequences of the next check.
    EXPECT_EQ(written_string("\x7F"), "\"\x7F\"");
    EXPECT_EQ(written_string("Tessivo \xE2\x80\x94 \xC3\xA9\xF0\x9F\x98\x80"), "\"Tessivo \xE2\x80\x94 \xC3\xA9\xF0\x9F\x98\x80\"");
    EXPECT_EQ(written_string(""), "\"\"");
    EXPECT_EQ(written_string("\"\"\n\n"), R"("\"\"\n\n")");
}

// Texts are copied a word at a time with the last word reloaded: an escape at
// any place of a text of any length near the word size comes out right.
TEST(Writer, EscapesAtEveryPlaceOfShortAndWordSizedTexts) {
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char special : {'"', '\n', '\x01'}) {
                std::string text;
                std::string expected = "\"";
                for (std::size_t i = 0; i < length; ++i) {
                    // At most 20 letters are used, 'a' to 't', so an ordinary character can't be
                    // mistaken for one of the specials in the branches below.
                    const char c = i == at ? special : static_cast<char>('a' + i);
                    text += c;
                    if (c == '"') {
                        expected += "\\\"";
                    } else if (c == '\n') {
                        expected += "\\n";
                    } else if (c == '\x01') {
                        expected += "\\u0001";
                    } else {
                        expected += c;
                    }
                }
                expected += '"';
                EXPECT_EQ(written_string(text), expected) << length << " " << at;
                // The prefix before the special character has nothing to escape. With at = 0 it is
                // empty and must give just the two quotes.
                const std::string plain = text.substr(0, at);
                EXPECT_EQ(written_string(plain), '"' + plain + '"');
            }
        }
    }
}

// The writer into room made by the caller copies sixteen bytes at a time:
// escapes at any two places of texts up to three blocks long, and runs of
// them, come out as the writer of a string writes them.
TEST(Writer, WritesIntoRoomAsIntoAString) {
    for (std::size_t length = 1; length <= 48; ++length) {
        for (std::size_t first = 0; first < length; ++first) {
            for (const std::size_t second : {first, first + 1, length - 1, (first + 17) % length}) {
                for (const char special : {'"', '\\', '\n', '\x1f'}) {
                    std::string text;
                    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
                    text[first] = special;
                    text[second] = second % 2 == 0 ? '"' : '\x01';
                    std::string expected;
                    write_string_content(text, expected);
                    // Sized for the worst case, in which each input byte grows to kMaxEscapeBytes;
                    // the pointer overload is given no size it could check against.
                    std::string room(text.size() * kMaxEscapeBytes, '\0');
                    // The returned pointer is one past the last byte written. The length comes
                    // from it, because the rest of the room still holds its zero fill.
                    const char* end = write_string_content(room.data(), std::string_view(text));
                    EXPECT_EQ(std::string_view(room.data(), static_cast<std::size_t>(end - room.data())), expected)
                        << length << " " << first << " " << second;
                }
            }
        }
    }
    const std::string utf8 = "Ω ✓ \xf0\x9f\x98\x80 raw UTF-8 stays as it is, escapes \"or\" not";
    std::string room(utf8.size() * kMaxEscapeBytes, '\0');
    // Both pointers are evaluated before the string is built from the range, so the room is
    // already filled when it is copied. The content form adds no surrounding quotes.
    EXPECT_EQ(std::string(room.data(), write_string_content(room.data(), std::string_view(utf8))),
              "Ω ✓ \xf0\x9f\x98\x80 raw UTF-8 stays as it is, escapes \\\"or\\\" not");
}

// Keys are set out of order on purpose. Byte order puts "Power" (0x50) before the lower-case
// names, and the key starting with 0xC3 after them.
TEST(Writer, WritesObjectsCompactInKeyByteOrder) {
    Object inner;
    inner.set("z", Value(Array{Value("x"), Value(nullptr), Value(true), Value(false)}));
    Object reply;
    reply.set("voltage", Value("12 Volts(V)"));
    reply.set("tool", Value("ohm"));
    reply.set("current", Value(Array{}));
    reply.set("Power", Value(Object{}));
    reply.set("\xC3\xA9", Value(inner));
    EXPECT_EQ(to_string(Value(reply)),
              "{\"Power\":{},\"current\":[],\"tool\":\"ohm\",\"voltage\":\"12 Volts(V)\","
              "\"\xC3\xA9\":{\"z\":[\"x\",null,true,false]}}");
    EXPECT_EQ(to_string(Value(Object{})), "{}");
}

TEST(Writer, WritesNumbersByKind) {
    // The C++ type picks the form: an unsigned zero is "0", a signed one "-0", a double "-0.0"
    // when negative. A double gets ".0" if its text would otherwise look like an integer, so 100.0
    // keeps it while 1e+22 does without. Digits are the fewest that read back to the same double,
    // as in 5e-324.
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value(std::uint64_t{0}), "0"},
        {Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Value(std::int64_t{-1}), "-1"},
        {Value(std::int64_t{0}), "-0"},  // stays signed when read back
        {Value(0.1), "0.1"},
        {Value(1.0), "1.0"},  // stays a double when read back
        {Value(-0.0), "-0.0"},
        {Value(100.0), "100.0"},
        {Value(1e22), "1e+22"},
        {Value(1e-7), "1e-07"},
        {Value(123456.789), "123456.789"},
        {Value(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {Value(std::numeric_limits<double>::denorm_min()), "5e-324"},
        {Value(std::numeric_limits<double>::infinity()), "null"},  // JSON has no infinity
        {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(to_string(value), text);
}

TEST(Writer, AppendsToTheCallersText) {
    // The text already in the string must survive, so a caller can gather several values and
    // separators in one buffer.
    std::string out = "prefix ";
    write(Value(Array{Value(std::uint64_t{1}), Value("two")}), out);
    out += '\n';
    EXPECT_EQ(out, "prefix [1,\"two\"]\n");
}

}  // namespace
}  // namespace tessivo::json
