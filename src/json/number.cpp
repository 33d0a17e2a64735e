#include "json/number.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

namespace tessivo::json {

namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Past the run of digits from `p`, with their value added behind `digits`.
// `digits` is exact while the literal has at most 19 digits; beyond, only
// the count matters, so nothing is checked per digit but the digit itself:
// 3% of an ohm request's instructions. Eight digits at a time cost more, as
// most runs are short. Without CanEnd, the text ends in a byte that is not a
// digit, which stops every run before the end.
template <bool CanEnd>
const char* accumulate_digits(const char* p, const char* end, std::uint64_t& digits) {
    std::uint64_t value = digits;
    for (; !CanEnd || p != end; ++p) {
        const auto digit = static_cast<unsigned char>(*p - '0');
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    digits = value;
    return p;
}

// An integer of at most 19 digits: always a u64, an i64 unless it is below
// the smallest one.
bool store_integer(bool negative, std::uint64_t magnitude, Number& out) {
    if (!negative) {
        out.kind = Number::Kind::Unsigned;
        out.unsigned_value = magnitude;
        return true;
    }
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (magnitude > kMinMagnitude) return false;
    out.kind = Number::Kind::Signed;
    out.signed_value = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude);
    return true;
}

// A 20-digit integer without a sign, as u64 when it fits; false sends it on
// as a double. No negative one fits an i64.
bool read_long_integer(const char* digits, const char* digits_end, Number& out) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (const char* d = digits; d != digits_end; ++d) {
        auto digit = static_cast<std::uint64_t>(*d - '0');
        if (magnitude > (kMax - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    return store_integer(false, magnitude, out);
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

__extension__ using u128 = unsigned __int128;

// 2^e for a normal double's exponent.
double power_of_two(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52); }

// `wide` * 2^e rounded to the nearest double, ties to even, where `wide` has
// 54 to 128 bits and `inexact` says whether bits below it were cut off.
double round_to_double(u128 wide, bool inexact, int e) {
    const int width = 128 - (static_cast<std::uint64_t>(wide >> 64) != 0
                                 ? std::countl_zero(static_cast<std::uint64_t>(wide >> 64))
                                 : 64 + std::countl_zero(static_cast<std::uint64_t>(wide)));
    const int shift = width - 53;
    auto mantissa = static_cast<std::uint64_t>(wide >> shift);
    const u128 rest = wide - (u128{mantissa} << shift);
    const u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0))) ++mantissa;
    // Exact: the mantissa has at most 54 bits, and 2^53 is even.
    return static_cast<double>(mantissa) * power_of_two(e + shift);
}

// A decimal of up to 19 digits above 2^53, such as the 17 significant digits
// a double prints with, times a power of ten up to 1e22 either way, in integer
// arithmetic: w * 10^k is (w * 5^k) * 2^k, and w / 10^k is (w * 2^s / 5^k) *
// 2^-(s+k), with a quotient of 63 or 64 bits and the remainder telling
// whether it is exact. 5^k comes from the powers of ten, where it is exact.
// Against from_chars, 3% of an ohm request's instructions.
[[gnu::noinline]] double long_decimal(std::uint64_t digits, int scale) {
    const int k = scale < 0 ? -scale : scale;
    const auto five = static_cast<std::uint64_t>(kPowersOfTen[k] * power_of_two(-k));
    if (scale >= 0) return round_to_double(u128{digits} * five, false, k);
    const int s = 63 - std::bit_width(digits) + std::bit_width(five);
    const u128 scaled = u128{digits} << s;
    const auto quotient = static_cast<std::uint64_t>(scaled / five);
    const bool inexact = static_cast<std::uint64_t>(scaled) - quotient * five != 0;
    return round_to_double(quotient, inexact, -s - k);
}

// The usual decimal without the general conversion: digits up to 2^53 are an
// exact double, and so is a power of ten up to 1e22, so one multiplication or
// division rounds correctly, as from_chars does; more digits, up to 19, take
// long_decimal. False leaves the literal to from_chars. The short path saves
// an ohm request 6% of its instructions and 18% of its mispredictions.
[[gnu::always_inline]] inline bool read_decimal(bool negative, std::uint64_t digits, std::ptrdiff_t digit_count,
                                                std::ptrdiff_t fraction_count, std::int64_t exponent, double& out) {
    if (digit_count > 19) return false;
    const std::int64_t scale = exponent - fraction_count;
    if (scale < -kLargestExactPower || scale > kLargestExactPower) return false;
    double value;
    if (digits <= (std::uint64_t{1} << 53)) {
        value = static_cast<double>(digits);
        value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
    } else {
        value = long_decimal(digits, static_cast<int>(scale));
    }
    out = negative ? -value : value;
    return true;
}

// Power of ten of the literal's leading significant digit. Only asked when the
// conversion left the range of a double, so the sign tells overflow from
// underflow with a margin of hundreds of decades.
std::int64_t decimal_magnitude(const char* int_begin, const char* int_end, const char* frac_begin,
                               const char* frac_end, std::int64_t exponent) {
    if (*int_begin != '0') return (int_end - int_begin - 1) + exponent;
    for (const char* d = frac_begin; d != frac_end; ++d) {
        if (*d != '0') return -(d - frac_begin + 1) + exponent;
    }
    return std::numeric_limits<std::int64_t>::min();  // zero
}

const char* fail(ErrorAt& error, ParseErrorCode code, const char* where) {
    error = ErrorAt{code, where};
    return nullptr;
}

// One or more digits from `p`; null, with the error, when there is none.
const char* skip_digits(const char* p, const char* end, ErrorAt& error) {
    if (p == end) return fail(error, ParseErrorCode::InvalidNumber, nullptr);
    if (!is_digit(*p)) return fail(error, ParseErrorCode::InvalidNumber, p);
    while (p != end && is_digit(*p)) ++p;
    return p;
}

// The literal at `p`; a text that may end in a digit is CanEnd, and only
// there can a run of digits reach the end.
template <bool CanEnd>
const char* read_number_in(const char* p, const char* end, Number& out, ErrorAt& error) {
    const auto after_digit = [end](const char* q) { return !CanEnd || q != end; };
    const char* const start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end) return fail(error, ParseErrorCode::InvalidNumber, nullptr);
    const char* const int_begin = p;
    // The digits, integer and fraction together, as one integer: below
    // 10^19 while there are at most 19, and not used when there are more.
    std::uint64_t digits = 0;
    if (*p == '0') {
        ++p;
        if (after_digit(p) && is_digit(*p)) return fail(error, ParseErrorCode::InvalidNumber, p);
    } else if (is_digit(*p)) {
        p = accumulate_digits<CanEnd>(p, end, digits);
    } else {
        return fail(error, ParseErrorCode::InvalidNumber, p);
    }
    const char* const int_end = p;

    const char* frac_begin = p;
    const char* frac_end = p;
    if (after_digit(p) && *p == '.') {
        ++p;
        if (p == end) return fail(error, ParseErrorCode::InvalidNumber, nullptr);
        if (!is_digit(*p)) return fail(error, ParseErrorCode::InvalidNumber, p);
        frac_begin = p;
        p = accumulate_digits<CanEnd>(p, end, digits);
        frac_end = p;
    }
    const std::ptrdiff_t digit_count = (int_end - int_begin) + (frac_end - frac_begin);

    std::int64_t exponent = 0;
    bool has_exponent = false;
    if (after_digit(p) && (*p == 'e' || *p == 'E')) {
        has_exponent = true;
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponent_negative = *p == '-';
            ++p;
        }
        const char* const digits = p;
        if (!(p = skip_digits(p, end, error))) return nullptr;
        for (const char* d = digits; d != p; ++d) {
            // Saturates: only the order of magnitude matters beyond this.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (*d - '0');
        }
        if (exponent_negative) exponent = -exponent;
    }

    if (frac_begin == frac_end && !has_exponent) {
        if (digit_count <= 19 && store_integer(negative, digits, out)) return p;
        if (digit_count == 20 && !negative && read_long_integer(int_begin, int_end, out)) return p;
    }

    out.kind = Number::Kind::Double;
    double& value = out.double_value;
    if (read_decimal(negative, digits, digit_count, frac_end - frac_begin, exponent, value)) return p;
    auto [ptr, ec] = std::from_chars(start, p, value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow is infinite; underflow is the nearest double, zero.
        const bool overflow = decimal_magnitude(int_begin, int_end, frac_begin, frac_end, exponent) >= 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    } else if (ec != std::errc() || ptr != p) {
        return fail(error, ParseErrorCode::InvalidNumber, start);
    }
    return p;
}

// A text that is one bare number, or one cut short after a digit: rare
// enough to stay out of line.
[[gnu::noinline]] const char* read_number_at_end(const char* p, const char* end, Number& out, ErrorAt& error) {
    return read_number_in<true>(p, end, out, error);
}

}  // namespace

const char* read_number(const char* p, const char* end, Number& out, ErrorAt& error) {
    // Inside an object or array, as every request is, the text ends in a
    // bracket: the digit loops then need no end check, 2% of an ohm
    // request's instructions.
    if (is_digit(end[-1])) [[unlikely]] return read_number_at_end(p, end, out, error);
    return read_number_in<false>(p, end, out, error);
}

}  // namespace tessivo::json
