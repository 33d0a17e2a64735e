/*
 * Holds the reader to exact results: a malformed text must give one message and one column, a
 * valid text the right value, number kind and spelling. Many tests run a text through one helper
 * that turns an error into its message and a value into its written form, so they lean on the
 * writer as well; the number tests look inside the Value instead. One table ties the error codes
 * to their order and wording, another gives malformed texts, and a test demands a row there for
 * each code, so a new code needs an entry in both. The random tests use fixed seeds, so a failure
 * comes back on the next run.
 */
#include "json/reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "json/writer.hpp"

namespace tessivo::json {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The reader's message, or the compact text of the value it read.
std::string outcome(std::string_view text) {
    // The "ok " put before a written value keeps an accepted text from ever being taken for an
    // error message, so one string comparison settles both whether the text was accepted and what
    // came of it.
    ParseResult result = parse(text);
    if (const auto* error = std::get_if<ParseError>(&result)) return error->describe();
    return "ok " + to_string(std::get<Value>(result));
}

// Null means the text was accepted. The pointer leads into the result itself, so the result must
// be a named variable that outlives it.
const ParseError* error_of(const ParseResult& result) { return std::get_if<ParseError>(&result); }

// Puts the inner text inside the given number of open and close pairs: 2 levels of "[" and "]"
// around "0" give "[[0]]". The two loops run equally often, so the brackets balance as long as the
// close text matches the open text.
std::string nested(int levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Rows must stand in the order of the enum, because the loop below turns the row number into a
// code and compares the two.
TEST(ReaderMessages, EveryCodeHasItsOwnText) {
    const std::vector<std::pair<ParseErrorCode, std::string_view>> table = {
        {ParseErrorCode::EofWhileParsingList, "EOF while parsing a list"},
        {ParseErrorCode::EofWhileParsingObject, "EOF while parsing an object"},
        {ParseErrorCode::EofWhileParsingString, "EOF while parsing a string"},
        {ParseErrorCode::EofWhileParsingValue, "EOF while parsing a value"},
        {ParseErrorCode::ExpectedColon, "expected `:`"},
        {ParseErrorCode::ExpectedListCommaOrEnd, "expected `,` or `]`"},
        {ParseErrorCode::ExpectedObjectCommaOrEnd, "expected `,` or `}`"},
        {ParseErrorCode::ExpectedSomeIdent, "expected ident"},
        {ParseErrorCode::ExpectedSomeValue, "expected value"},
        {ParseErrorCode::InvalidEscape, "invalid escape"},
        {ParseErrorCode::InvalidNumber, "invalid number"},
        {ParseErrorCode::NumberOutOfRange, "number out of range"},
        {ParseErrorCode::InvalidUnicodeCodePoint, "invalid unicode code point"},
        {ParseErrorCode::ControlCharacterWhileParsingString,
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {ParseErrorCode::KeyMustBeAString, "key must be a string"},
        {ParseErrorCode::LoneLeadingSurrogateInHexEscape, "lone leading surrogate in hex escape"},
        {ParseErrorCode::TrailingComma, "trailing comma"},
        {ParseErrorCode::TrailingCharacters, "trailing characters"},
        {ParseErrorCode::UnexpectedEndOfHexEscape, "unexpected end of hex escape"},
        {ParseErrorCode::RecursionLimitExceeded, "recursion limit exceeded"},
    };
    // Must stop the test on a mismatch, since the loop indexes the table up to the code count and
    // would run past the end of a shorter one.
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kParseErrorCodeCount));
    for (int i = 0; i < kParseErrorCodeCount; ++i) {
        auto code = static_cast<ParseErrorCode>(i);
        EXPECT_EQ(table[i].first, code) << i;
        EXPECT_EQ(message(code), table[i].second) << i;
    }
    // The extra parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the macro's arguments at the comma between the code and 42.
    EXPECT_EQ((ParseError{ParseErrorCode::TrailingComma, 42}.describe()), "trailing comma at line 1 column 42");
}

// The text is only a view, so a row must point at storage that outlives the table, such as a
// literal or the constant string below.
struct BadCase {
    std::string_view text;
    ParseErrorCode code;
    std::size_t column;
};

// Has to be defined before the table that views it. Globals of one source file are initialized
// from top to bottom, and in the other order the view would be taken of a string not yet built.
const std::string kOpen128(128, '[');

// Column: the offending byte's 1-based position, or the text's length when the text ran out.
const std::vector<BadCase> kBadCases = {
    {"[", ParseErrorCode::EofWhileParsingList, 1},
    {"[1", ParseErrorCode::EofWhileParsingList, 2},
    {"[[1] ", ParseErrorCode::EofWhileParsingList, 5},
    {"{", ParseErrorCode::EofWhileParsingObject, 1},
    {"{ ", ParseErrorCode::EofWhileParsingObject, 2},
    {R"({"a")", ParseErrorCode::EofWhileParsingObject, 4},
    {R"({"a":1)", ParseErrorCode::EofWhileParsingObject, 6},
    {R"({"a":1,)", ParseErrorCode::EofWhileParsingObject, 7},
    {R"("abc)", ParseErrorCode::EofWhileParsingString, 4},
    {R"({"ab)", ParseErrorCode::EofWhileParsingString, 4},
    {R"("\)", ParseErrorCode::EofWhileParsingString, 2},
    {R"("\u12)", ParseErrorCode::EofWhileParsingString, 5},
    {R"("\uD800)", ParseErrorCode::EofWhileParsingString, 7},
    {R"("\uD800\)", ParseErrorCode::EofWhileParsingString, 8},
    {"", ParseErrorCode::EofWhileParsingValue, 0},
    {" \t\r\n", ParseErrorCode::EofWhileParsingValue, 4},
    {"tru", ParseErrorCode::EofWhileParsingValue, 3},
    {"[1,", ParseErrorCode::EofWhileParsingValue, 3},
    {R"({"a":)", ParseErrorCode::EofWhileParsingValue, 5},
    {R"({"a" 1})", ParseErrorCode::ExpectedColon, 6},
    {R"({"a",1})", ParseErrorCode::ExpectedColon, 5},
    {"[1 2]", ParseErrorCode::ExpectedListCommaOrEnd, 4},
    {"[1}", ParseErrorCode::ExpectedListCommaOrEnd, 3},
    {"[1:2]", ParseErrorCode::ExpectedListCommaOrEnd, 3},
    {R"({"a":1 2})", ParseErrorCode::ExpectedObjectCommaOrEnd, 8},
    {R"({"a":1])", ParseErrorCode::ExpectedObjectCommaOrEnd, 7},
    {"trux", ParseErrorCode::ExpectedSomeIdent, 4},
    {"nUll", ParseErrorCode::ExpectedSomeIdent, 2},
    {"[falsy]", ParseErrorCode::ExpectedSomeIdent, 6},
    {"#", ParseErrorCode::ExpectedSomeValue, 1},
    {".5", ParseErrorCode::ExpectedSomeValue, 1},
    {"+1", ParseErrorCode::ExpectedSomeValue, 1},
    {"'a'", ParseErrorCode::ExpectedSomeValue, 1},
    {"[,1]", ParseErrorCode::ExpectedSomeValue, 2},
    {R"({"a":})", ParseErrorCode::ExpectedSomeValue, 6},
    {"\xC2\xA0" "1", ParseErrorCode::ExpectedSomeValue, 1},  // only JSON white space is skipped
    {"\0"sv, ParseErrorCode::ExpectedSomeValue, 1},
    {"Infinity", ParseErrorCode::ExpectedSomeValue, 1},
    {R"("\x")", ParseErrorCode::InvalidEscape, 3},
    {R"("\U0041")", ParseErrorCode::InvalidEscape, 3},
    {R"("ab\')", ParseErrorCode::InvalidEscape, 5},
    {"01", ParseErrorCode::InvalidNumber, 2},
    {"-01", ParseErrorCode::InvalidNumber, 3},
    {"00.5", ParseErrorCode::InvalidNumber, 2},
    {"1.", ParseErrorCode::InvalidNumber, 2},
    {"1.e5", ParseErrorCode::InvalidNumber, 3},
    {"[1.]", ParseErrorCode::InvalidNumber, 4},
    {"-", ParseErrorCode::InvalidNumber, 1},
    {"-a", ParseErrorCode::InvalidNumber, 2},
    {"- 1", ParseErrorCode::InvalidNumber, 2},
    {"-.5", ParseErrorCode::InvalidNumber, 2},
    {"1e", ParseErrorCode::InvalidNumber, 2},
    {"1e+", ParseErrorCode::InvalidNumber, 3},
    {"1E-x", ParseErrorCode::InvalidNumber, 4},
    {"[0.12345x789012]", ParseErrorCode::ExpectedListCommaOrEnd, 9},  // not all eight are digits
    {"1.123456789012e", ParseErrorCode::InvalidNumber, 15},
    {"1e400", ParseErrorCode::NumberOutOfRange, 1},
    {"-1e400", ParseErrorCode::NumberOutOfRange, 1},
    {"[0, 1.7976931348623159e308]", ParseErrorCode::NumberOutOfRange, 5},
    {"0.0000001e99999999999999999999", ParseErrorCode::NumberOutOfRange, 1},
    {R"("\uDC00")", ParseErrorCode::InvalidUnicodeCodePoint, 7},
    {R"("\uDFFF")", ParseErrorCode::InvalidUnicodeCodePoint, 7},
    {"\"a\x01\"", ParseErrorCode::ControlCharacterWhileParsingString, 3},
    {"\"\t\"", ParseErrorCode::ControlCharacterWhileParsingString, 2},
    {"\"a\nb\"", ParseErrorCode::ControlCharacterWhileParsingString, 3},
    {"\"\x1F\"", ParseErrorCode::ControlCharacterWhileParsingString, 2},
    {"{\"\x1b\":1}", ParseErrorCode::ControlCharacterWhileParsingString, 3},
    {"{1:2}", ParseErrorCode::KeyMustBeAString, 2},
    {"{,}", ParseErrorCode::KeyMustBeAString, 2},
    {"{]", ParseErrorCode::KeyMustBeAString, 2},
    {R"({"a":1,2:3})", ParseErrorCode::KeyMustBeAString, 8},
    {"{'a':1}", ParseErrorCode::KeyMustBeAString, 2},
    {R"("\uD800")", ParseErrorCode::LoneLeadingSurrogateInHexEscape, 8},
    {R"("\uD800x")", ParseErrorCode::LoneLeadingSurrogateInHexEscape, 8},
    {R"("\uDBFF\n")", ParseErrorCode::LoneLeadingSurrogateInHexEscape, 9},
    {R"("\uD800\uD800")", ParseErrorCode::LoneLeadingSurrogateInHexEscape, 13},
    {R"("\uD800\u0041")", ParseErrorCode::LoneLeadingSurrogateInHexEscape, 13},
    {"[1,]", ParseErrorCode::TrailingComma, 4},
    {"[1, ]", ParseErrorCode::TrailingComma, 5},
    {R"({"a":1,})", ParseErrorCode::TrailingComma, 8},
    {R"({"a":1, })", ParseErrorCode::TrailingComma, 9},
    {R"({"tool":"list"} x)", ParseErrorCode::TrailingCharacters, 17},
    {"1 2", ParseErrorCode::TrailingCharacters, 3},
    {"[]]", ParseErrorCode::TrailingCharacters, 3},
    {"nullx", ParseErrorCode::TrailingCharacters, 5},
    {"0x1", ParseErrorCode::TrailingCharacters, 2},
    {"1.5.2", ParseErrorCode::TrailingCharacters, 4},
    {"\"a\"\0"sv, ParseErrorCode::TrailingCharacters, 4},
    {"{} \f", ParseErrorCode::TrailingCharacters, 4},
    {R"("\u12")", ParseErrorCode::UnexpectedEndOfHexEscape, 6},
    {R"("\u12G4")", ParseErrorCode::UnexpectedEndOfHexEscape, 6},
    {R"("\u")", ParseErrorCode::UnexpectedEndOfHexEscape, 4},
    {R"("\uD800\u12")", ParseErrorCode::UnexpectedEndOfHexEscape, 12},
    {kOpen128, ParseErrorCode::RecursionLimitExceeded, 128},
};

TEST(Reader, RefusesEachMalformedTextWithItsMessageAndColumn) {
    for (const BadCase& bad : kBadCases) {
        ParseError expected{bad.code, bad.column};
        EXPECT_EQ(outcome(bad.text), expected.describe()) << "input: " << std::string(bad.text);
    }
}

// Gathers the codes the table uses and looks up each number below the code count, so a code added
// to the enum without a malformed text to trigger it fails here.
TEST(Reader, BadCasesCoverEveryErrorCode) {
    std::set<ParseErrorCode> seen;
    for (const BadCase& bad : kBadCases) seen.insert(bad.code);
    for (int i = 0; i < kParseErrorCodeCount; ++i) {
        // Goes on after a miss, so one run lists all the codes that still lack a row.
        EXPECT_TRUE(seen.count(static_cast<ParseErrorCode>(i))) << "no bad case for code " << i << ": "
                                                                << message(static_cast<ParseErrorCode>(i));
    }
}

TEST(Reader, GivesTheDocumentedExamples) {
    EXPECT_EQ(outcome("{"), "EOF while parsing an object at line 1 column 1");
    // The object takes 15 bytes and the space is the 16th, so the x that should not be there is at
    // column 17.
    EXPECT_EQ(outcome(R"({"tool":"list"} x)"), "trailing characters at line 1 column 17");
}

// Valid texts in compact form with sorted keys come back byte for byte.
TEST(Reader, CompactTextsRoundTripUnchanged) {
    const std::vector<std::string_view> texts = {
        "null", "true", "false", "0", "-0", "-1", "1.5", "-0.5", "0.1", "1.0", "-0.0", "1e+22", "-1.5e-07",
        "5e-324", "1.7976931348623157e+308", "18446744073709551615", "-9223372036854775808",
        R"("")", R"("plain text")", R"("\"\\\b\f\n\r\t\u0000\u0001\u001b\u001f")",
        "\"/ \x7F \xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80\"", "[]", "{}", "[[]]", "[{}]",
        R"([null,true,false,"x",[],{},0])", R"({"":0,"A":1,"a":2,"b":3})", "{\"a\":1,\"\xC3\xA9\":2}",
        R"({"a":{"b":[1,2,{"c":"d"}]},"tool":"ohm"})",
        R"({"error":"unknown tool: \"nope\". Send {\"tool\":\"list\"} for options."})",
    };
    for (std::string_view text : texts) {
        EXPECT_EQ(outcome(text), "ok " + std::string(text));
    }
}

TEST(Reader, AcceptsOtherValidSpellings) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {" \t\r\n[ 1 , 2 ]\r\n", "[1,2]"},
        {"{ \"b\" : 1 , \"a\" : [ ] }", R"({"a":[],"b":1})"},
        {R"("\/")", R"("/")"},
        {R"("\u0041\u00e9\u00E9\u2014")", "\"A\xC3\xA9\xC3\xA9\xE2\x80\x94\""},
        {R"("\uD83D\uDE00\udbff\udfff")", "\"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\""},
        {R"("\u001B\u007f")", "\"\\u001b\x7F\""},
        {"1E5", "1e+05"},
        {"1E+2", "100.0"},
        {"0e0", "0.0"},
        {"-0e5", "-0.0"},
        {"123.456e-2", "1.23456"},
        {"1e-400", "0.0"},
        {"-1e-400", "-0.0"},
        {"0.0000001e-99999999999999999999", "0.0"},
        {"0e99999999999999999999", "0.0"},
        {"\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x8F\xBF\xBF\""},
    };
    // The left text is what the reader takes, the right one what the writer makes of it. A zero
    // mantissa stays zero under a huge exponent, and a tiny number with a huge negative exponent
    // becomes zero, while the same digits with a huge positive exponent are among the refused
    // texts above.
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(outcome(text), "ok " + std::string(written)) << "input: " << std::string(text);
    }
}

// The later value replaces the earlier one whole, also within nested objects: in the last text "a"
// goes from 2 to an object whose own "x" goes from 1 to an empty array.
TEST(Reader, LaterDuplicateKeyWins) {
    EXPECT_EQ(outcome(R"({"a":1,"a":2})"), R"(ok {"a":2})");
    EXPECT_EQ(outcome(R"({"tool":"list","tool":"nope"})"), R"(ok {"tool":"nope"})");
    EXPECT_EQ(outcome(R"({"b":1,"a":2,"b":3,"a":{"x":1,"x":[]}})"), R"(ok {"a":{"x":[]},"b":3})");
}

// The expected side is a Value and not a plain double, so a row fixes the stored kind along with
// the amount.
struct NumberCase {
    std::string_view text;
    Value value;
};

// Integers without a sign that fit 64 bits are kept as unsigned, negative ones that fit as signed,
// and everything else as double. The rows sit on the borders: 18446744073709551615 is still
// unsigned and one more is a double; -9223372036854775808 is still signed and one less is a
// double. A fraction or exponent makes a double even of a whole number, so 1e2 is 100.0, and -0 is
// the signed integer zero.
TEST(Reader, KeepsTheKindOfEachNumber) {
    const std::vector<NumberCase> cases = {
        {"0", Value(std::uint64_t{0})},
        {"42", Value(std::uint64_t{42})},
        {"9223372036854775808", Value(std::uint64_t{9223372036854775808u})},
        {"18446744073709551615", Value(std::numeric_limits<std::uint64_t>::max())},
        {"18446744073709551616", Value(18446744073709551616.0)},
        {"-0", Value(std::int64_t{0})},
        {"-1", Value(std::int64_t{-1})},
        {"-9223372036854775808", Value(std::numeric_limits<std::int64_t>::min())},
        {"-9223372036854775809", Value(-9223372036854775809.0)},
        {"-18446744073709551616", Value(-18446744073709551616.0)},
        {"100000000000000000000000", Value(1e23)},
        {"1.0", Value(1.0)},
        {"1e2", Value(100.0)},
        {"-2.5E-3", Value(-0.0025)},
        {"0.1", Value(0.1)},
        {"2.2250738585072014e-308", Value(2.2250738585072014e-308)},
        {"1e-310", Value(1e-310)},
        {"4.9e-324", Value(4.9e-324)},
        {"1.7976931348623157e308", Value(1.7976931348623157e308)},
        {"0e0", Value(0.0)},
        {"1E+2", Value(100.0)},
        {"-1234567890123456789", Value(std::int64_t{-1234567890123456789})},
        {"-9999999999999999999", Value(-9999999999999999999.0)},
        {"12345678901234567890", Value(std::uint64_t{12345678901234567890u})},
        {"1234567890123456789e0", Value(1234567890123456789.0)},
        // Runs of digits on both sides of the four read unrolled.
        {"1234", Value(std::uint64_t{1234})},
        {"-12345", Value(std::int64_t{-12345})},
        {"9.8765", Value(9.8765)},
        {"1234.56789e-3", Value(1.23456789)},
        // Fractions on both sides of the four one by one and the eight in one
        // step, with exactly eight bytes left after the four when bare.
        {"0.12345678901", Value(0.12345678901)},
        {"0.123456789012", Value(0.123456789012)},
        {"7.1234567890123", Value(7.1234567890123)},
        {"226.35724859709117", Value(226.35724859709117)},
        {"1.2199999999999998e-05", Value(1.2199999999999998e-05)},
    };
    // Bare, the text ends in the literal's last digit; in an array, a byte
    // that is not a digit stops it.
    for (const NumberCase& c : cases) {
        for (const std::string& text : {std::string(c.text), "[" + std::string(c.text) + "]"}) {
            ParseResult result = parse(text);
            ASSERT_TRUE(std::holds_alternative<Value>(result)) << text;
            const Value& read = std::get<Value>(result);
            // The bare text gives the number itself, for which as_array is null; the bracketed
            // text gives an array whose first element is the number.
            const Value& value = read.as_array() != nullptr ? read.as_array()->front() : read;
            // Checks the kind on its own, so a wrong one shows up whatever the equality below
            // makes of 1 and 1.0.
            EXPECT_EQ(value.data.index(), c.value.data.index()) << text;
            EXPECT_EQ(value, c.value) << text;
        }
    }
    // Zero from underflow keeps the literal's sign.
    const Value positive = std::get<Value>(parse("1e-400"));
    const Value negative = std::get<Value>(parse("-1e-400"));
    // The sign bit is read directly because -0.0 == 0.0 holds, so comparing the values would not
    // notice a lost sign.
    EXPECT_FALSE(std::signbit(std::get<double>(positive.data)));
    EXPECT_TRUE(std::signbit(std::get<double>(negative.data)));
    // Digits alone can overflow too: an integer too long for 64 bits is read as a double, and 400
    // nines are beyond the largest one. The column is that of the literal's first byte, which in
    // the next line is the minus sign.
    EXPECT_EQ(outcome(std::string(400, '9')), "number out of range at line 1 column 1");
    EXPECT_EQ(outcome("-" + std::string(309, '9')), "number out of range at line 1 column 1");
    EXPECT_EQ(outcome(std::string(308, '9')), "ok 1e+308");  // largest decade that still fits
    // The value is 1e-401, far below the smallest double above zero, about 4.9e-324. Too small a
    // number becomes zero and is not an error, unlike one that is too large.
    EXPECT_EQ(outcome("0." + std::string(400, '0') + "1"), "ok 0.0");
}

// Decimals on all sides of the exact paths (digits up to 2^53 or up to 19 of
// them, powers of ten up to 1e22) read as the correctly rounded double, the
// same as from_chars, whether the text ends after the number or more digits
// follow a comma.
TEST(Reader, DecimalsReadAsTheNearestDouble) {
    // The generator's sequence is laid down by the C++ standard, and taking remainders avoids the
    // library's distributions, whose results may differ between implementations. The same texts
    // are therefore tested on each platform.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 40000; ++i) {
        std::string text = rng() % 4 == 0 ? "-" : "";
        // Even rounds make short numbers, at most 9 digits before the point and 11 after it; odd
        // rounds go up to 22 and 25, too long for a 64-bit integer to hold the digits.
        const int int_digits = 1 + static_cast<int>(rng() % (i % 2 == 0 ? 9 : 22));
        const int frac_digits = static_cast<int>(rng() % (i % 2 == 0 ? 12 : 26));
        // The first digit is 1 to 9, because a leading zero followed by another digit is refused
        // as an invalid number.
        text += static_cast<char>('1' + rng() % 9);
        for (int d = 1; d < int_digits; ++d) text += static_cast<char>('0' + rng() % 10);
        // One time in eight the whole integer part becomes a single 0. Cutting off int_digits
        // characters leaves just the sign, if there is one: "-123" turns into "-0".
        if (rng() % 8 == 0) text = text.substr(0, text.size() - int_digits) + "0";
        // With no fraction digits drawn, half the texts still get a point and then one digit,
        // since "1." alone is not valid.
        if (frac_digits > 0 || rng() % 2 == 0) {
            text += '.';
            for (int d = 0; d < std::max(frac_digits, 1); ++d) text += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 2 == 0) {
            text += 'e';
            // Exponents run from -30 to 30. With at most 22 integer digits the value stays below
            // 1e52, well within a double's range, so none of these texts may be refused.
            text += std::to_string(static_cast<int>(rng() % 61) - 30);
        }
        // Without a point or an exponent the text would be an integer and could be stored as one,
        // and the lookup of a double below would then give null.
        if (text.find_first_of(".e") == std::string::npos) text += ".5";
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        for (const std::string& document : {text, "[" + text + ",12345678901234567890]"}) {
            ParseResult result = parse(document);
            ASSERT_TRUE(std::holds_alternative<Value>(result)) << document;
            const Value& value = std::get<Value>(result);
            const Value& number = value.as_array() != nullptr ? value.as_array()->front() : value;
            const double* read = std::get_if<double>(&number.data);
            ASSERT_NE(read, nullptr) << document;
            // Comparing the bits allows no rounding difference at all and also tells -0.0 from
            // 0.0, which texts such as "-0.0" can produce.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << document;
        }
    }
}

// An odd integer between 2^53 and 2^54 lies halfway between two doubles:
// written with a fraction or an exponent it rounds to the even one, and one
// unit in its last place more or less rounds away from the tie.
TEST(Reader, HalfwayDecimalsRoundToEven) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 2000; ++i) {
        // The random part is at most 2^52 - 1, so the sum runs from 2^53 + 1 to 2^54 - 1 and is
        // odd. Doubles in that range are 2 apart: 9007199254740993 lies midway between ...992 and
        // ...994 and must become ...992, whose significand is even.
        const std::uint64_t odd = (std::uint64_t{1} << 53) + (rng() % (std::uint64_t{1} << 52)) * 2 + 1;
        const std::string digits = std::to_string(odd);
        // Several forms spell the tie itself with the point or exponent moved. ".0000000001" lies
        // just above it, so 9007199254740993.0000000001 must go up to ...994, and a reader that
        // drops late digits would go down instead. ".99999999" ends just short of the next even
        // integer.
        for (const std::string& text : {digits + ".0", digits + ".000", digits + "0e-1", digits + ".0000000001",
                                        digits.substr(0, 9) + "." + digits.substr(9) + "e9",
                                        "0." + digits + "e16", digits + ".99999999"}) {
            double expected = 0;
            // The standard library's own conversion is the yardstick, so a form that is not a tie
            // needs no separate expectation.
            std::from_chars(text.data(), text.data() + text.size(), expected);
            ParseResult result = parse(text);
            ASSERT_TRUE(std::holds_alternative<Value>(result)) << text;
            const double* read = std::get_if<double>(&std::get<Value>(result).data);
            ASSERT_NE(read, nullptr) << text;
            EXPECT_EQ(*read, expected) << text;
        }
    }
}

// Integers of every length up to the u64 limit keep their exact value.
TEST(Reader, IntegersOfEveryLengthReadExactly) {
    std::mt19937_64 rng(11);
    // Twenty digits is the longest an unsigned 64-bit value can have; its maximum is
    // 18446744073709551615.
    for (int length = 1; length <= 20; ++length) {
        for (int i = 0; i < 500; ++i) {
            std::string digits(1, static_cast<char>('1' + rng() % 9));
            for (int d = 1; d < length; ++d) digits += static_cast<char>('0' + rng() % 10);
            if (length == 20) digits.replace(0, 2, "10");  // stays below 2^64
            // stoull throws when the number does not fit, so the 20-digit texts must have been
            // brought into range before this call.
            const std::uint64_t expected = std::stoull(digits);
            for (const std::string& document : {digits, "[" + digits + ",7]", "[-" + digits + "]"}) {
                ParseResult result = parse(document);
                ASSERT_TRUE(std::holds_alternative<Value>(result)) << document;
                const Value& value = std::get<Value>(result);
                const Value& number = value.as_array() != nullptr ? value.as_array()->front() : value;
                // Only the third form has a minus sign as its second character. For a bare
                // one-digit text, index 1 is the string's terminating null, which may be read.
                if (document[1] == '-') {
                    // A signed 64-bit integer reaches down to -2^63. Larger magnitudes only have
                    // to be accepted here, as their kind is a double and is covered by the table
                    // of kinds above.
                    if (expected <= (std::uint64_t{1} << 63)) {
                        const auto* read = std::get_if<std::int64_t>(&number.data);
                        ASSERT_NE(read, nullptr) << document;
                        // Negating the lowest value directly would overflow. Adding 1 first avoids
                        // that: -5 becomes -4, then 4, then 5, and -2^63 becomes 2^63 - 1, to
                        // which the last 1 is added as unsigned.
                        EXPECT_EQ(static_cast<std::uint64_t>(-(*read + 1)) + 1, expected) << document;
                    }
                } else {
                    const auto* read = std::get_if<std::uint64_t>(&number.data);
                    ASSERT_NE(read, nullptr) << document;
                    EXPECT_EQ(*read, expected) << document;
                }
            }
        }
    }
}

TEST(Reader, NestingOf127IsAcceptedAnd128Refused) {
    // Comparing with the written text means the writer has to cope with the full 127 levels too.
    EXPECT_EQ(outcome(nested(127, "[", "", "]")), "ok " + nested(127, "[", "", "]"));
    EXPECT_EQ(outcome(nested(127, R"({"a":)", "1", "}")), "ok " + nested(127, R"({"a":)", "1", "}"));
    EXPECT_EQ(outcome(nested(128, "[", "", "]")), "recursion limit exceeded at line 1 column 128");
    // Mixed containers count alike; the limit falls on the 128th opening bracket.
    std::string mixed = nested(64, R"({"k":[)", "0", "]}");
    // One "{\"k\":[" is 6 bytes and opens two levels. After 63 of them, 378 bytes in, 126 levels
    // are open; the next brace is the 127th and the bracket 5 bytes after it the 128th, at column
    // 384.
    EXPECT_EQ(outcome(mixed), "recursion limit exceeded at line 1 column " + std::to_string(63 * 6 + 5 + 1));
    // Closing a container gives its level back: siblings may each go 126 deep.
    std::string inner = nested(126, "[", "", "]");
    // The outer array and one sibling make 127 levels. If closing brackets did not lower the
    // count, the second sibling would be refused at its first bracket.
    std::string siblings = "[" + inner + "," + inner + "]";
    EXPECT_EQ(outcome(siblings), "ok " + siblings);
}

TEST(Reader, HundredThousandOpenBracketsStopAtTheLimit) {
    for (std::string_view open : {"[", "{\"a\":"}) {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += open;
        // 127 openers pass and the first byte of the next one is refused: column 128 for "[", and
        // 127 * 5 + 1 = 636 for the five bytes of "{\"a\":". The rest of the text must not matter,
        // or the error would be one for running out of text.
        std::size_t column = 127 * open.size() + 1;
        EXPECT_EQ(outcome(text), "recursion limit exceeded at line 1 column " + std::to_string(column));
    }
}

TEST(Reader, NulByteIsACharacterOnlyWhenEscaped) {
    // In a raw string the backslash stays, so the reader gets the six characters of the escape and
    // not a zero byte.
    ParseResult escaped = parse(R"({"k":"a\u0000b"})");
    ASSERT_TRUE(std::holds_alternative<Value>(escaped));
    const Value* k = std::get<Value>(escaped).as_object()->find("k");
    ASSERT_NE(k, nullptr);
    // The s suffix keeps all three characters; a plain literal would be cut at its zero byte when
    // turned into a string.
    EXPECT_EQ(*k->as_string(), "a\0b"s);
    EXPECT_EQ(to_string(std::get<Value>(escaped)), R"({"k":"a\u0000b"})");

    // Here the byte stands in the text unescaped, and the sv suffix carries it and what follows to
    // the reader. Inside a string it counts as a control character, in place of a value or after
    // the document as any other wrong byte.
    EXPECT_EQ(outcome("\"a\0b\""sv), "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3");
    EXPECT_EQ(outcome("[1,\0]"sv), "expected value at line 1 column 4");
    EXPECT_EQ(outcome("{}\0"sv), "trailing characters at line 1 column 3");
}

TEST(Reader, KeysAreDecodedLikeOtherStrings) {
    ParseResult result = parse(R"({"\u0074ool":"x","a\"b":1})");
    ASSERT_TRUE(std::holds_alternative<Value>(result));
    const Object& object = *std::get<Value>(result).as_object();
    ASSERT_NE(object.find("tool"), nullptr);
    EXPECT_EQ(*object.find("tool")->as_string(), "x");
    EXPECT_NE(object.find("a\"b"), nullptr);
}

// Every proper prefix of a valid text runs out somewhere, so it is either valid
// itself or refused at the end of the text.
TEST(Reader, TruncatedTextsAreRefusedAtTheirEnd) {
    // The texts are full of places to be cut: inside literals, escapes, a surrogate pair,
    // exponents and the digits of an integer too large for 64 bits.
    const std::vector<std::string_view> texts = {
        R"({"tool":"ohm","voltage":12.5e-1,"current":-3,"list":[true,false,null,{}]})",
        R"(["\u00e9\uD83D\uDE00\n\"",-0.0E+5,18446744073709551616])",
    };
    for (std::string_view text : texts) {
        for (std::size_t n = 0; n < text.size(); ++n) {
            std::string_view prefix = text.substr(0, n);
            ParseResult result = parse(prefix);
            if (const ParseError* error = error_of(result)) {
                // A text that runs out is reported at its length, whichever code applies: cut
                // after "12." it is an invalid number, cut inside a string an end of text. The
                // empty prefix gives column 0.
                EXPECT_EQ(error->column, n) << std::string(prefix) << " -> " << error->describe();
            }
        }
    }
}

// Random edits of valid texts: no crash, columns inside the text, and whatever
// is accepted writes out to a text that reads back to the same value, kinds included.
TEST(Reader, SurvivesMutatedInputs) {
    const std::vector<std::string> seeds = {
        R"({"tool":"help","name":"ohm","x":[1,-2,3.5e10,"\u00e9\ud83d\ude00\t"]})",
        R"([[{"a":null}],{"b":[true,false,{}]},"s\\\"",0,-0.1E-2])",
    };
    // Made mostly of characters that mean something in JSON, so that edits often yield nearly
    // valid texts. The last two bytes form one UTF-8 character but are drawn singly, so broken
    // sequences occur as well.
    const std::string alphabet = "{}[]\":,\\u0123456789abcdefEe+-. \t\ntrfnlsDd\x01\x7F\xC3\xA9";
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[round % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 4);
        // The check for an empty text protects the remainder by its size below from a division by
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = random() % text.size();
            char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: text.erase(at, 1); break;
            }
        }
        ParseResult result = parse(text);
        if (const ParseError* error = error_of(result)) {
            ASSERT_LE(error->column, text.size()) << text;
            // Column 0 is given only for an empty text. The seeds are far longer than the four
            // edits can erase; one of four bytes or fewer could be emptied and would break this
            // bound.
            ASSERT_GE(error->column, 1u) << text;
        } else {
            std::string written = to_string(std::get<Value>(result));
            ParseResult again = parse(written);
            ASSERT_TRUE(std::holds_alternative<Value>(again)) << text << " -> " << written;
            ASSERT_EQ(std::get<Value>(again), std::get<Value>(result)) << text << " -> " << written;
            // The texts are compared as well because they show what equality can miss, such as the
            // sign of a zero: "-0.0" and "0.0" are written differently.
            ASSERT_EQ(to_string(std::get<Value>(again)), written) << text;
        }
    }
}

}  // namespace
}  // namespace tessivo::json
