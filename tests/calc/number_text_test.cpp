#include "calc/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tessivo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFallback = 777;

struct ParseCase {
    std::string text;
    double expected;
};

// Same double, the sign of zero included.
void expect_same_double(double expected, double actual, const std::string& text) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
        return;
    }
    EXPECT_EQ(expected, actual) << '"' << text << '"';
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << '"' << text << '"';
}

TEST(ParseNum, AcceptsTheGrammar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ParseCase> cases = {
        {"42", 42},
        {"   3.5\t", 3.5},
        {"+7", 7},
        {"-2", -2},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"2.5e+1", 25},
        {"007", 7},
        {"0", 0},
        {"-0", -0.0},
        {"-0.0e5", -0.0},
        {"0.1", 0.1},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1e99999999999999999999999", kInf},
        {"0e99999999999999999999999", 0.0},
        {"1e-99999999999999999999999", 0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", kInf},  // rounds past the largest double
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"2.5e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4e-324", 0.0},
        {"0.000000000000000000000000000000000000000001e-300", 0.0},
        {"100000000000000000000000000000000000000000e300", kInf},
        {"9007199254740993", 9007199254740992.0},  // tie, to even
        {"9007199254740995", 9007199254740996.0},
        {"inf", kInf},
        {"Infinity", kInf},
        {"-INF", -kInf},
        {"+iNfInItY", kInf},
        {"NaN", nan},
        {"-nan", nan},
        {"+NAN", nan},
    };
    for (const auto& c : cases) expect_same_double(c.expected, parse_num(c.text, kFallback), c.text);
}

TEST(ParseNum, TrimsEveryUnicodeWhiteSpace) {
    const std::vector<std::string> spaces = {
        "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001",
        "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",
        "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (const auto& space : spaces) {
        const std::string text = space + "12.5" + space + space;
        EXPECT_EQ(12.5, parse_num(text, kFallback)) << text;
        // Inner white space makes the text invalid.
        EXPECT_EQ(kFallback, parse_num("1" + space + "2", kFallback)) << space;
        EXPECT_EQ(kFallback, parse_num("-" + space + "2", kFallback)) << space;
    }
    EXPECT_EQ(-3, parse_num(" \u3000\u00A0\t-3\u2029\n\u205F", kFallback));
}

TEST(ParseNum, GivesTheFallbackOutsideTheGrammar) {
    const std::vector<std::string> texts = {
        "", "   ", "\u3000\t", ".", "e5", "1e", "1e+", "1e-", "+", "-", "+-1", "--1", "1,000",
        "1 000", "$5", "5 W", "0x1A", "1_000", "1.2.3", "1..2", "..5", "1e5.5", "1e5e5", "e",
        ".e1", "in", "infin", "infinityy", "nana", "nan(1)", "inf5", "5inf", "1d3", "1f",
        "\u0661",                   // Arabic-Indic digit one
        "\u200B5",                  // zero width space is not White_Space
        "\u180E5",                  // nor is the Mongolian vowel separator
        "\x1C" "5",                 // nor the information separators
        std::string("5\0", 2),
        "\xEF\xBC\x95",             // fullwidth digit five
        "１",
    };
    for (const auto& text : texts) EXPECT_EQ(kFallback, parse_num(text, kFallback)) << '"' << text << '"';
    EXPECT_EQ(30, parse_num("", 30));
    EXPECT_EQ(30, parse_num("abc", 30));
    EXPECT_EQ(0, parse_num("0", 30));
}

TEST(ParseNum, ReadsOnlyTheGivenView) {
    const std::string buffer = "12345";
    EXPECT_EQ(123, parse_num(std::string_view(buffer).substr(0, 3), kFallback));
    const std::string exponent = "1e5";
    EXPECT_EQ(kFallback, parse_num(std::string_view(exponent).substr(0, 2), kFallback));
}

}  // namespace
}  // namespace tessivo
