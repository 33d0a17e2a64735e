#include "calc/number_text.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "calc/unicode_space.hpp"

namespace tessivo {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ascii_lower(text[i]) != lower_word[i]) return false;
    return true;
}

// Where the parts of a decimal number lie in a text that matched the grammar.
struct DecimalShape {
    // Decimal exponent of the first nonzero digit (value in [10^e, 10^(e+1))),
    // saturated far beyond the double range; meaningless when all digits are 0.
    std::int64_t leading_exponent = 0;
    bool all_zero = true;
};

// Matches digits, at most one point, at least one digit, and an optional
// exponent (e or E, optional sign, at least one digit) over the whole text.
bool match_decimal(std::string_view text, DecimalShape& shape) {
    constexpr std::int64_t kSaturation = 1'000'000'000;
    std::size_t i = 0;
    std::size_t digits = 0;
    std::int64_t position = 0;  // exponent of the first nonzero digit, before the exponent part
    std::int64_t integer_digits_after_lead = 0;
    while (i < text.size() && is_digit(text[i])) {
        if (!shape.all_zero) {
            if (integer_digits_after_lead < kSaturation) ++integer_digits_after_lead;
        } else if (text[i] != '0') {
            shape.all_zero = false;
        }
        ++digits;
        ++i;
    }
    if (!shape.all_zero) position = integer_digits_after_lead;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::int64_t fraction_index = 0;
        while (i < text.size() && is_digit(text[i])) {
            if (fraction_index < kSaturation) ++fraction_index;
            if (shape.all_zero && text[i] != '0') {
                shape.all_zero = false;
                position = -fraction_index;
            }
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return false;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == text.size()) return false;
        while (i < text.size() && is_digit(text[i])) {
            if (exponent < kSaturation) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negative) exponent = -exponent;
    }
    if (i != text.size()) return false;
    shape.leading_exponent = position + exponent;
    return true;
}

// The unsigned magnitude of a text that matched the decimal grammar.
double decimal_value(std::string_view text, const DecimalShape& shape) {
    if (shape.all_zero) return 0.0;
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        // from_chars leaves the value alone here; only a magnitude of at
        // least 1 can overflow, and only one below 1 can underflow.
        return shape.leading_exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

}  // namespace

std::optional<double> read_number(std::string_view text) {
    text = trim_unicode_space(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (equals_ignoring_case(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
    double magnitude = 0.0;
    if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity")) {
        magnitude = std::numeric_limits<double>::infinity();
    } else {
        DecimalShape shape;
        if (!match_decimal(text, shape)) return std::nullopt;
        magnitude = decimal_value(text, shape);
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace tessivo
