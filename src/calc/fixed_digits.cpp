#include "calc/fixed_digits.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessivo {
namespace {

__extension__ using u128 = unsigned __int128;

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// "00" to "99", two characters each.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes exactly `width` digits of x (x < 10^width) ending at `end`, two at a
// time: 2% of an ohm request's instructions, against one at a time.
void write_digits_backwards(char* end, std::uint64_t x, int width) {
    for (; width >= 2; width -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (x % 100)], 2);
        x /= 100;
    }
    if (width == 1) end[-1] = static_cast<char>('0' + x);
}

// Decimal digits of x, at least one.
int digit_count(std::uint64_t x) {
    x |= 1;  // same count, and 0 counts as one digit
    const int guess = (std::bit_width(x) * 1233) >> 12;  // about bits * log10(2)
    return guess + (x >= kPow10[guess] ? 1 : 0);
}

// value * 10^Decimals rounded to the nearest integer, ties to even; false when
// that does not fit 64 bits. Exact by construction, with no floating-point
// operation: value is m * 2^e with m < 2^53, so value * 10^Decimals is
// (m * 10^Decimals) * 2^e, where m * 10^Decimals < 2^70 is an exact 128-bit
// integer. For e >= 0 that is a left shift; for e < 0 it is a division by
// 2^-e whose remainder, compared with half the divisor, decides the rounding.
template <int Decimals>
bool scaled_integer(std::uint64_t bits, std::uint64_t& q) {
    const int biased_exponent = static_cast<int>(bits >> 52) & 0x7FF;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;  // subnormals and zero
    if (biased_exponent != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased_exponent - 1075;
    }
    const u128 scaled = u128{m} * kPow10[Decimals];
    u128 result;
    if (e >= 0) {
        if (e >= 64 || (scaled >> (64 - e)) != 0) return false;
        result = scaled << e;
    } else if (const int shift = -e; shift > 70) {
        result = 0;  // scaled < 2^70 <= 2^(shift-1): below one half
    } else {
        result = scaled >> shift;
        const u128 remainder = scaled - (result << shift);
        const u128 half = u128{1} << (shift - 1);
        if (remainder > half || (remainder == half && (result & 1) != 0)) ++result;
    }
    if ((result >> 64) != 0) return false;
    q = static_cast<std::uint64_t>(result);
    return true;
}

// The same rounding by one multiplication in doubles, for the usual value
// (an ohm request costs 4% more instructions without it):
// the product is off the exact one by at most half its ulp, so rounding it
// gives the exact answer unless it lies within that of a half; then, and for
// magnitudes where the product's integer part may not fit, false leaves it to
// scaled_integer. The fraction and the margin are exact or conservative.
template <int Decimals>
bool scaled_by_multiplying(double value, std::uint64_t& q) {
    const double product = std::fabs(value) * static_cast<double>(kPow10[Decimals]);
    if (!(product < 0x1p52)) return false;  // NaN fails too
    const auto whole = static_cast<std::int64_t>(product);  // signed: one instruction each way
    const double fraction = product - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= product * 0x1p-52) return false;
    q = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

}  // namespace

char* write_cents_small(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (((bits >> 52) & 0x7FF) == 0x7FF) return nullptr;  // inf and NaN
    std::uint64_t q;
    if (!scaled_by_multiplying<2>(value, q) && !scaled_integer<2>(bits, q)) return nullptr;

    if ((bits >> 63) != 0) *out++ = '-';
    const std::uint64_t whole = q / 100;
    const std::uint64_t cents = q % 100;
    const int whole_digits = digit_count(whole);
    char* const point = out + whole_digits;
    write_digits_backwards(point, whole, whole_digits);
    *point = '.';
    write_digits_backwards(point + 3, cents, 2);
    return point + 3;
}

char* write_trimmed_small(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (((bits >> 52) & 0x7FF) == 0x7FF) return nullptr;  // inf and NaN
    std::uint64_t q;
    if (!scaled_by_multiplying<5>(value, q) && !scaled_integer<5>(bits, q)) return nullptr;
    if (q == 0) {  // zero, and negatives that round to it
        *out = '0';
        return out + 1;
    }

    if ((bits >> 63) != 0) *out++ = '-';
    const std::uint64_t whole = q / kPow10[5];
    const std::uint64_t fraction = q % kPow10[5];
    const int whole_digits = digit_count(whole);
    char* const point = out + whole_digits;
    write_digits_backwards(point, whole, whole_digits);
    *point = '.';
    write_digits_backwards(point + 6, fraction, 5);
    const int zeros = (fraction % 10 == 0) + (fraction % 100 == 0) + (fraction % 1000 == 0) + (fraction % 10000 == 0);
    return fraction == 0 ? point : point + 6 - zeros;
}


}  // namespace tessivo
