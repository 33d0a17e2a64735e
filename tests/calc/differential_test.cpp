// Random checks against independent exact methods of the C library: glibc's
// printf rounds the exact binary value, and strtod rounds decimal text
// correctly in the C locale.
#include "calc/formats.hpp"
#include "calc/number_text.hpp"
#include "printf_reference.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace tessivo {
namespace {

// Random bit patterns (every exponent, subnormals, NaNs and infinities), values
// of everyday size, and values next to the rounding ties of both formats.
std::vector<double> sample_doubles() {
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) values.push_back(std::bit_cast<double>(random()));
    std::uniform_real_distribution<double> everyday(-1e7, 1e7);
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 40), std::int64_t{1} << 40);
    std::uniform_int_distribution<int> small_exponent(-30, 40);
    std::uniform_int_distribution<std::uint64_t> wide_whole;
    for (int i = 0; i < 20000; ++i) {
        values.push_back(everyday(random));
        values.push_back(std::ldexp(everyday(random), small_exponent(random)));
        // Exact ties: odd multiples of 1/64 for five decimals, 1/8 for two.
        const double tie5 = static_cast<double>(whole(random)) + (2 * (i % 32) + 1) / 64.0;
        const double tie2 = static_cast<double>(whole(random)) + (2 * (i % 4) + 1) / 8.0;
        for (double tie : {tie5, tie2}) {
            values.push_back(tie);
            values.push_back(std::nextafter(tie, INFINITY));
            values.push_back(std::nextafter(tie, -INFINITY));
        }
        // Decimal halfway texts: their nearest double lies on either side.
        const double half = (static_cast<double>(whole(random) % 100000000) + 0.5) * 1e-5;
        values.push_back(half);
        values.push_back(half / 1000);
        // Ties with integer parts up to where they stop being representable.
        values.push_back(static_cast<double>(wide_whole(random) >> 18) + (2 * (i % 32) + 1) / 64.0);
        values.push_back(static_cast<double>(wide_whole(random) >> 15) + (2 * (i % 4) + 1) / 8.0);
    }
    // Every power of two (subnormals included) and of ten, and their neighbours:
    // exponent and digit-count boundaries.
    std::vector<double> anchors;
    for (int e = -1074; e <= 1023; ++e) anchors.push_back(std::ldexp(1.0, e));
    for (int e = -8; e <= 22; ++e) anchors.push_back(std::pow(10.0, e));
    // Where the value times 10^5 or 10^2 reaches 2^64.
    for (double limit : {0x1p64 / 1e5, 0x1p64 / 1e2}) {
        double near = limit;
        for (int step = 0; step < 64; ++step) near = std::nextafter(near, 0.0);
        for (int step = 0; step < 128; ++step, near = std::nextafter(near, INFINITY))
            anchors.push_back(near);
    }
    for (double anchor : anchors) {
        for (double value : {anchor, std::nextafter(anchor, 0.0), std::nextafter(anchor, INFINITY)}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    return values;
}

TEST(FormatsDifferential, MatchPrintfOnRandomDoubles) {
    int failures = 0;
    for (double value : sample_doubles()) {
        const std::string expected = reference::trim_f(value);
        if (trim_f(value) != expected || fmt_num(value) != expected ||
            fmt_eng(value, kKwh) != expected + " kWh" || fmt_pct(value) != expected + " %" ||
            fmt_money(value) != reference::fmt_money(value)) {
            ADD_FAILURE() << std::hexfloat << value << ": trim_f " << trim_f(value) << ", fmt_num "
                          << fmt_num(value) << ", fmt_eng " << fmt_eng(value, kKwh) << ", fmt_pct "
                          << fmt_pct(value) << ", fmt_money " << fmt_money(value) << ", printf "
                          << expected << " / " << reference::fmt_money(value);
            if (++failures == 10) return;
        }
    }
}

// One random text of the grammar; spaces are added separately.
std::string grammar_text(std::mt19937_64& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string text;
    switch (pick(3)) {
        case 1: text += '+'; break;
        case 2: text += '-'; break;
        default: break;
    }
    if (pick(20) == 0) {
        static const char* const kWords[] = {"inf", "infinity", "nan"};
        for (char c : std::string(kWords[pick(3)])) text += pick(2) ? static_cast<char>(c - 32) : c;
        return text;
    }
    const int leading_zeros = pick(4) == 0 ? pick(30) : 0;
    text.append(static_cast<std::size_t>(leading_zeros), '0');
    auto digits = [&](int count) {
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
    };
    // Long mantissas reach the rounding ties that need many digits.
    const int integer_digits = pick(3) == 0 ? 0 : 1 + pick(pick(5) == 0 ? 60 : 17);
    digits(integer_digits);
    const bool point = integer_digits == 0 || pick(2) == 0;
    if (point) {
        text += '.';
        const int fraction_digits = pick(pick(5) == 0 ? 60 : 17);
        digits(integer_digits == 0 && fraction_digits == 0 ? 1 : fraction_digits);
    }
    if (pick(2) == 0) {
        text += pick(2) ? 'e' : 'E';
        const int sign = pick(3);
        if (sign == 1) text += '+';
        if (sign == 2) text += '-';
        static const int kExponentRanges[] = {10, 330, 400, 100000};
        std::string exponent = std::to_string(pick(kExponentRanges[pick(4)]));
        if (pick(10) == 0) exponent = "000" + exponent;
        text += exponent;
    }
    return text;
}

void expect_same_double(double expected, double actual, const std::string& text) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << text;
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
            << '"' << text << "\" strtod " << std::hexfloat << expected << ", parse_num " << actual;
    }
}

TEST(ParseNumDifferential, MatchesStrtodOnGrammarTexts) {
    static const char* const kSpaces[] = {"", " ", "\t", "\u00A0", "\u3000", "\u2028", "\r\n"};
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = grammar_text(random);
        const std::string padded = std::string(kSpaces[random() % 7]) + text + kSpaces[random() % 7];
        expect_same_double(std::strtod(text.c_str(), nullptr), parse_num(padded, -1234.5), padded);
        if (HasFailure()) return;
    }
}

// Texts over an alphabet that comes close to the grammar: exactly the ones the
// grammar accepts (checked by a regular expression) give strtod's value.
TEST(ParseNumDifferential, RefusesEverythingElse) {
    const std::regex grammar(R"([+-]?(inf|infinity|nan|([0-9]+\.?[0-9]*|\.[0-9]+)(e[+-]?[0-9]+)?))",
                             std::regex::icase | std::regex::optimize);
    static const char kAlphabet[] = "0123456789..eE+-iInNfFaAtTyY x,_$";
    std::mt19937_64 random(11);
    constexpr double kFallback = -1234.5;
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        const std::size_t length = 1 + random() % 8;
        for (std::size_t k = 0; k < length; ++k) text += kAlphabet[random() % (sizeof kAlphabet - 1)];
        const double parsed = parse_num(text, kFallback);
        // Spaces at the ends are trimmed before the grammar applies.
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        const std::string trimmed =
            first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        if (std::regex_match(trimmed, grammar))
            expect_same_double(std::strtod(trimmed.c_str(), nullptr), parsed, text);
        else
            EXPECT_EQ(kFallback, parsed) << '"' << text << '"';
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace tessivo
