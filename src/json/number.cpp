#include "json/number.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

// The rare paths of the number reader; the usual literal is read in number.hpp.
namespace tessivo::json::number_detail {

const char* refuse(ErrorAt& error, ParseErrorCode code, const char* where) {
    error = ErrorAt{code, where};
    return nullptr;
}

namespace {

// Power of ten of the leading significant digit of the literal from `p` to
// `end`, whose exponent has the value `exponent`. Only asked when the
// conversion left the range of a double, so the sign tells overflow from
// underflow with a margin of hundreds of decades.
std::int64_t decimal_magnitude(const char* p, const char* end, std::int64_t exponent) {
    if (*p == '-') ++p;
    const char* digit = p;
    while (digit != end && is_digit(*digit)) ++digit;
    if (*p != '0') return (digit - p - 1) + exponent;
    if (digit != end && *digit == '.') {
        const char* const fraction = digit + 1;
        for (const char* d = fraction; d != end && is_digit(*d); ++d) {
            if (*d != '0') return -(d - fraction + 1) + exponent;
        }
    }
    return std::numeric_limits<std::int64_t>::min();  // zero
}

__extension__ using u128 = unsigned __int128;

// 2^e for a normal double's exponent.
double power_of_two(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52); }

// `wide` * 2^e rounded to the nearest double, ties to even, where `wide` has
// 54 to 64 bits and `inexact` says whether bits below it were cut off.
double round_to_double(std::uint64_t wide, bool inexact, int e) {
    const int shift = std::bit_width(wide) - 53;
    auto mantissa = wide >> shift;
    const std::uint64_t rest = wide & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0))) ++mantissa;
    // Exact: the mantissa has at most 54 bits, and 2^53 is even. Converted
    // as signed, which it fits, in one instruction.
    return static_cast<double>(static_cast<std::int64_t>(mantissa)) * power_of_two(e + shift);
}

// For each k from 1 to 22, 2^(64 + e) / 5^k rounded up, with e the place of
// the top bit of 5^k: a word with its top bit set.
struct ReciprocalOfFive {
    std::uint64_t word;
    int e;
};
constexpr auto kReciprocalsOfFive = [] {
    std::array<ReciprocalOfFive, kLargestExactPower + 1> reciprocals{};
    u128 five = 1;
    for (int k = 1; k <= kLargestExactPower; ++k) {
        five *= 5;
        const int e = std::bit_width(static_cast<std::uint64_t>(five)) - 1;
        const u128 word = ((u128{1} << (64 + e)) + five - 1) / five;
        if (word >> 63 != 1) throw "a reciprocal of 5^k leaves the word";
        reciprocals[k] = {static_cast<std::uint64_t>(word), e};
    }
    return reciprocals;
}();

// 5^k for k up to 22, from the powers of ten, where it is exact; below 2^52,
// so converted as signed, in one instruction.
std::uint64_t five_to(int k) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(kPowersOfTen[k] * power_of_two(-k)));
}

// digits / 10^k by dividing: the quotient of 63 or 64 bits and the remainder
// telling whether it is exact.
[[gnu::noinline]] double divided_by_power_of_ten(std::uint64_t digits, int k) {
    const std::uint64_t five = five_to(k);
    // From 2 to 61, as the digits have 54 to 64 bits and 5^k 3 to 52.
    const int s = 63 - std::bit_width(digits) + std::bit_width(five);
    const u128 scaled = u128{digits >> (64 - s)} << 64 | u128{digits << s};
    const auto quotient = static_cast<std::uint64_t>(scaled / five);
    const bool inexact = static_cast<std::uint64_t>(scaled) - quotient * five != 0;
    return round_to_double(quotient, inexact, -s - k);
}

}  // namespace

// A decimal of up to 19 digits above 2^53, such as the 17 significant digits
// a double prints with, times a power of ten up to 1e22 either way, in integer
// arithmetic: w * 10^k is (w * 5^k) * 2^k, rounded from the top 64 bits of
// the product and whether the rest is zero; w / 10^k is w / 5^k * 2^-k.
// Against from_chars, 3% of an ohm request's instructions.
[[gnu::noinline]] double long_decimal(std::uint64_t digits, int scale) {
    if (scale < 0) {
        // The digits, shifted to fill their word, times the reciprocal of
        // 5^k: the top word h of the product is within one unit of the exact
        // quotient either way, so the quotient rounds as h does unless h's
        // bits below the 53 kept are exactly a half. Only that case divides.
        // Against dividing always, 1% of an ohm request's instructions.
        const int k = -scale;
        const int lead = std::countl_zero(digits | 1);
        const ReciprocalOfFive& reciprocal = kReciprocalsOfFive[k];
        const auto h = static_cast<std::uint64_t>((u128{digits << lead} * reciprocal.word) >> 64);
        const int shift = 10 + static_cast<int>(h >> 63);  // h has 63 or 64 bits
        const std::uint64_t below = h & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (below == half) [[unlikely]] return divided_by_power_of_ten(digits, k);
        const std::uint64_t mantissa = (h >> shift) + (below > half ? 1 : 0);
        return static_cast<double>(static_cast<std::int64_t>(mantissa)) *
               power_of_two(shift - lead - reciprocal.e - k);
    }
    const u128 product = u128{digits} * five_to(scale);
    const auto high = static_cast<std::uint64_t>(product >> 64);
    if (high == 0) return round_to_double(static_cast<std::uint64_t>(product), false, scale);
    const int cut = std::bit_width(high);
    const bool inexact = static_cast<std::uint64_t>(product) << (64 - cut) != 0;
    return round_to_double(static_cast<std::uint64_t>(product >> cut), inexact, scale + cut);
}

RareNumber read_rare_double(const char* start, const char* end, std::int64_t exponent,
                            const bool& refuse_out_of_range, ErrorAt& error) {
    RareNumber read{end, Number{}};
    read.number.kind = Number::Kind::Double;
    double& value = read.number.double_value;
    auto [ptr, ec] = std::from_chars(start, end, value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow is infinite, or refused; underflow is the nearest double, zero.
        const bool overflow = decimal_magnitude(start, end, exponent) >= 0;
        if (overflow && refuse_out_of_range) return {refuse(error, ParseErrorCode::NumberOutOfRange, start), {}};
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        if (*start == '-') value = -value;
    } else if (ec != std::errc() || ptr != end) {
        return {refuse(error, ParseErrorCode::InvalidNumber, start), {}};
    }
    return read;
}

RareNumber read_long_integer(const char* start, const char* end, const bool& refuse_out_of_range, ErrorAt& error) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (const char* d = start; d != end; ++d) {
        auto digit = static_cast<std::uint64_t>(*d - '0');
        if (magnitude > (kMax - digit) / 10) return read_rare_double(start, end, 0, refuse_out_of_range, error);
        magnitude = magnitude * 10 + digit;
    }
    RareNumber read{end, Number{}};
    read.number.unsigned_value = magnitude;
    return read;
}

RareNumber read_number_at_end(const char* p, const char* end, ErrorAt& error, const bool& refuse_out_of_range) {
    RareNumber read{nullptr, Number{}};
    read.after = read_number_in<true>(p, end, read.number, error, refuse_out_of_range);
    return read;
}

}  // namespace tessivo::json::number_detail
