#include "calc/fixed_digits.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four 16-bit lanes, the first lowest, as one 64-bit word.
constexpr long long four_lanes(std::uint16_t first, std::uint16_t second, std::uint16_t third, std::uint16_t fourth) {
    return static_cast<long long>(std::uint64_t{first} | std::uint64_t{second} << 16 | std::uint64_t{third} << 32 |
                                  std::uint64_t{fourth} << 48);
}
#endif

// The eight decimal digits of x < 10^8 as byte values 0 to 9, the first
// digit in the lowest byte (first in memory). x splits into halves of four
// digits (x * 109951163 >> 40 is x / 10000 below 10^8, in 64 bits where
// x / 10000 takes 128).
std::uint64_t eight_digits(std::uint64_t x) {
    const std::uint64_t upper = x * 109951163 >> 40;
    const std::uint64_t lower = x - 10000 * upper;
#if defined(__SSE2__)
    // Each half, times four, in four 16-bit lanes. In lane k, two high
    // products make the half's first k + 1 digits, half / 10^(3-k): the
    // first factor is 2^(14+j) / 10^(3-k) rounded up, the second 2^(16-j)
    // (exact below 10^4, checked for every half). Less ten times the lane
    // before, each lane is its digit. About a third fewer instructions than
    // the 64-bit steps below.
    const __m128i halves = _mm_cvtsi32_si128(static_cast<int>((upper | lower << 16) << 2));
    const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
    const __m128i fours = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i scaled = _mm_mulhi_epu16(fours, _mm_set1_epi64x(four_lanes(33555, 10486, 52429, 32768)));
    const __m128i prefixes = _mm_mulhi_epu16(scaled, _mm_set1_epi64x(four_lanes(32, 1024, 2048, 32768)));
    // The last lane's product is shifted out; its factor, 0, keeps g++ from
    // making the multiplication by ten into shifts and an addition.
    const __m128i tens = _mm_mullo_epi16(prefixes, _mm_set1_epi64x(four_lanes(10, 10, 10, 0)));
    const __m128i digits = _mm_sub_epi16(prefixes, _mm_slli_epi64(tens, 16));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(digits, digits)));
#else
    // Each half into pairs, each pair into digits, all lanes at once, with
    // multiplications that divide exactly within their lanes: x * 10486 >> 20
    // is x / 100 below 10^4, x * 103 >> 10 is x / 10 below 100.
    const std::uint64_t fours = upper | lower << 32;
    const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007F;
    const std::uint64_t pairs = hundreds | (fours - 100 * hundreds) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
    return tens | (pairs - 10 * tens) << 8;
#endif
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030;

// Decimal digits of x, at least one.
int digit_count(std::uint64_t x) {
    x |= 1;  // same count, and 0 counts as one digit
    const int guess = (std::bit_width(x) * 1233) >> 12;  // about bits * log10(2)
    return guess + (x >= kPow10[guess] ? 1 : 0);
}

void store_word(char* out, std::uint64_t word) { std::memcpy(out, &word, 8); }

// For write_last_eight: where the trimmed text ends, counted from where the
// word's first digit would go, by the highest bit set in the byte of the last
// digit kept (by bit, which spares a shift); with none of the fraction kept,
// the point goes.
template <int Decimals>
constexpr std::array<std::int8_t, 64> kTrimmedEnd = [] {
    std::array<std::int8_t, 64> ends{};
    constexpr int kWhole = 8 - Decimals;  // digits before the point
    for (int bit = 0; bit < 64; ++bit) {
        const int last = bit / 8;  // byte of the last digit kept
        ends[bit] = static_cast<std::int8_t>(last < kWhole ? kWhole : last + 2);
    }
    return ends;
}();

// Writes the last eight digits of q / 10^Decimals, `digits` (eight_digits of them), with
// the point among them and at least one digit before it; with `all_digits`,
// after digits already written, the zeros at their front count too. Returns
// the end; with Trim, the fraction's trailing zeros go, and the point with
// them when all do. The digits are made in one word and stored a word at a
// time, shifted past their leading zeros, so up to eight bytes after the end
// are written too: the caller's room (kMaxFormatted) allows it.
template <int Decimals, bool Trim>
[[gnu::always_inline]] inline char* write_last_eight(char* out, std::uint64_t digits, bool all_digits) {
    static_assert(0 < Decimals && Decimals < 8, "the fraction lies in the last eight digits");
    const std::uint64_t text = digits | kAsciiZeros;
    constexpr int kWhole = 8 - Decimals;  // digits of the word before the point
    // Leading zeros skipped, never the last digit before the point: a bit set
    // in that digit's byte caps the count without a branch.
    const std::size_t skipped =
        all_digits ? 0 : static_cast<unsigned>(std::countr_zero(digits | std::uint64_t{1} << (8 * (kWhole - 1)))) / 8;
    store_word(out, text >> (8 * skipped));
    char* const start = out - skipped;  // where the word's first digit would go
    char* const point = start + kWhole;
    *point = '.';
    store_word(point + 1, text >> (8 * kWhole));
    if constexpr (!Trim) {
        return point + 1 + Decimals;
    } else {
        // The last digits are the word's top bytes: the highest byte that is
        // not zero is the last digit kept. The top bit of the byte before the
        // fraction makes that one the last when all of the fraction goes.
        const std::size_t top_bit =
            static_cast<std::size_t>(std::countl_zero(digits | std::uint64_t{1} << (8 * kWhole - 1))) ^ 63;
        return start + kTrimmedEnd<Decimals>[top_bit];
    }
}

// The same for q of 10^8 or more: the digits before the last eight first.
// Rare in results, so kept out of the usual path, which then needs fewer registers.
template <int Decimals, bool Trim>
[[gnu::noinline]] char* write_long_fixed_point(char* out, std::uint64_t q) {
    if (q >= kPow10[16]) {
        std::uint64_t lead = q / kPow10[16];  // at most 1844
        q %= kPow10[16];
        const int lead_digits = digit_count(lead);
        for (int i = lead_digits - 1; i >= 0; --i, lead /= 10) out[i] = static_cast<char>('0' + lead % 10);
        out += lead_digits;
        store_word(out, eight_digits(q / kPow10[8]) | kAsciiZeros);
        return write_last_eight<Decimals, Trim>(out + 8, eight_digits(q % kPow10[8]), true);
    }
    const std::uint64_t high = eight_digits(q / kPow10[8]);
    // high holds a digit that is not 0; the top bit only tells the compiler so.
    const int skipped = std::countr_zero(high | std::uint64_t{1} << 63) / 8;
    store_word(out, (high | kAsciiZeros) >> (8 * skipped));
    return write_last_eight<Decimals, Trim>(out + 8 - skipped, eight_digits(q % kPow10[8]), true);
}

// q / 10^Decimals with its fraction after a point.
template <int Decimals, bool Trim>
[[gnu::always_inline]] inline char* write_fixed_point(char* out, std::uint64_t q) {
    if (q >= kPow10[8]) [[unlikely]] return write_long_fixed_point<Decimals, Trim>(out, q);
    return write_last_eight<Decimals, Trim>(out, eight_digits(q), false);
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
// (an ohm request costs 4% more instructions without it). Below 2^52 every
// half is a double, and rounding to doubles never carries a value past one:
// the product lies on the same side of each half as the exact value, so it
// rounds the same unless it is a half itself. Then, and for magnitudes where
// the product's integer part may not fit, false leaves it to scaled_integer.
template <int Decimals>
bool scaled_by_multiplying(double value, std::uint64_t& q) {
    const double product = std::fabs(value) * static_cast<double>(kPow10[Decimals]);
    if (!(product < 0x1p52)) return false;  // NaN fails too
    // Between 2^52 and 2^53 the doubles are the integers: adding 2^52 rounds
    // the product to the nearest, ties to even, and taking it away is exact,
    // as is the distance from the product.
    const double rounded = (product + 0x1p52) - 0x1p52;
    if (std::fabs(product - rounded) >= 0.5) return false;  // never above: >= spares the NaN test
    q = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));  // signed: one instruction
    return true;
}

// value * 10^Decimals rounded to the nearest integer, ties to even, by
// multiplying, or exactly where that cannot decide; false when the value is
// not finite or the result does not fit 64 bits.
// Returned by value: with q's address passed out of line, every result's q
// went through the stack.
struct Scaled {
    std::uint64_t q = 0;
    bool fits = false;
};

template <int Decimals>
[[gnu::noinline]] Scaled scaled_exactly(std::uint64_t bits) {
    Scaled scaled;
    if (((bits >> 52) & 0x7FF) != 0x7FF) scaled.fits = scaled_integer<Decimals>(bits, scaled.q);  // not inf or NaN
    return scaled;
}

template <int Decimals>
[[gnu::always_inline]] inline bool scaled(double value, std::uint64_t& q) {
    if (scaled_by_multiplying<Decimals>(value, q)) [[likely]] return true;
    const Scaled exact = scaled_exactly<Decimals>(std::bit_cast<std::uint64_t>(value));
    q = exact.q;
    return exact.fits;
}

}  // namespace

char* write_cents_small(char* out, double value) {
    std::uint64_t q;
    if (!scaled<2>(value, q)) return nullptr;
    *out = '-';
    out += std::bit_cast<std::uint64_t>(value) >> 63;
    return write_fixed_point<2, false>(out, q);
}

char* write_trimmed_small(char* out, double value) {
    std::uint64_t q;
    if (!scaled<5>(value, q)) return nullptr;
    // A minus sign only for what does not round to zero: never "-0". Results
    // are seldom negative, and the branch costs less than the sum.
    if (std::signbit(value)) [[unlikely]] {
        *out = '-';
        out += q != 0;
    }
    return write_fixed_point<5, true>(out, q);
}

}  // namespace tessivo
