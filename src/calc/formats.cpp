#include "calc/formats.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/fixed_digits.hpp"

namespace tessivo {
namespace {

// The largest finite double in fixed notation has 309 integer digits; with a
// sign, point, five decimals, a dollar sign and " %" it stays below this.
constexpr std::size_t kFixedRoom = 318;
static_assert(kFixedRoom <= kMaxFormatted);

char* append(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Non-finite values in every format; NaN never carries a sign.
std::string_view non_finite_text(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-inf" : "inf";
}

// Exact binary value rounded to two places, ties to even; the sign bit gives
// the minus sign, negative zero included. Non-finite values as in every format.
char* write_cents(char* out, double value) {
    if (char* end = write_cents_small(out, value)) return end;
    if (!std::isfinite(value)) return append(out, non_finite_text(value));
    return std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, 2).ptr;
}

char* write_trim_f(char* const out, double value) {
    if (char* end = write_trimmed_small(out, value)) return end;
    if (!std::isfinite(value)) return append(out, non_finite_text(value));
    // Only magnitudes of about 1.8e14 and more are left: never "-0", and
    // always an integer part before the zeros trimmed.
    char* end = std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, 5).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return end;
}

// The integer form of whole amounts below 1e12 is the very text trim_f gives
// them, and trim_f's fast path writes it as quickly.
char* write_fmt_num(char* out, double value) { return write_trim_f(out, value); }

// A text of the formats, made on the stack and returned.
template <typename Write>
std::string formatted(Write write) {
    char text[kMaxFormatted];
    return std::string(text, write(text));
}

}  // namespace

char* fmt_num_to(char* first, double value) { return write_fmt_num(first, value); }

char* fmt_money_to(char* first, double value) {
    *first++ = '$';
    return write_cents(first, value);
}

char* fmt_pct_to(char* first, double value) { return append(write_trim_f(first, value), " %"); }

std::string trim_f(double value) {
    return formatted([&](char* out) { return write_trim_f(out, value); });
}

std::string fmt_num(double value) {
    return formatted([&](char* out) { return fmt_num_to(out, value); });
}

std::string fmt_eng(double value, std::string_view unit) {
    // The unit may be any length: the number is made first, then joined.
    char number[kMaxFormatted];
    char* const number_end = write_fmt_num(number, value);
    const auto number_size = static_cast<std::size_t>(number_end - number);
    std::string text;
    text.reserve(number_size + kUnitSeparator.size() + unit.size());
    text.append(number, number_size).append(kUnitSeparator).append(unit);
    return text;
}

std::string fmt_money(double value) {
    return formatted([&](char* out) { return fmt_money_to(out, value); });
}

std::string fmt_pct(double value) {
    return formatted([&](char* out) { return fmt_pct_to(out, value); });
}

}  // namespace tessivo
