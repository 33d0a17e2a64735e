#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "json/parse_error.hpp"

namespace tessivo::json {

// A number literal with the kind the reader keeps: u64 for a non-negative
// integer that fits, i64 for a negative one, double for everything else.
struct Number {
    enum class Kind : std::uint8_t { Unsigned, Signed, Double };
    Kind kind = Kind::Unsigned;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double double_value = 0;

    // The nearest double, as a tool reads it.
    double as_double() const {
        switch (kind) {
            case Kind::Unsigned: return static_cast<double>(unsigned_value);
            case Kind::Signed: return static_cast<double>(signed_value);
            case Kind::Double: break;
        }
        return double_value;
    }
};

// Reads the literal that starts at `p`, before `end`, and returns the position
// after it; returns null and fills `error` when it is malformed, or when `p`
// is neither a minus sign nor a digit (ExpectedSomeValue: no value starts
// there). A literal beyond the range of a double is refused when
// `refuse_out_of_range`, and reads as an infinite double otherwise; the flag
// is passed by reference, as only the rare paths read it.
//
// Defined here so that the reader gets the usual literal inline; the rare
// paths (a text ending in a digit, more than 19 digits, powers beyond 1e22,
// errors) are out of line in number.cpp.
const char* read_number(const char* p, const char* end, Number& out, ErrorAt& error,
                        const bool& refuse_out_of_range);

namespace number_detail {

// A byte less '0', in 32 bits: a digit is 0 to 9. A run of digits stops at a
// byte in this form, and the byte is tested in it, so that no copy of it is kept.
constexpr unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; }
constexpr unsigned kNotADigit = ~0u;  // where a run of digits met the end of the text

inline bool is_digit(char c) { return digit_value(c) <= 9; }

// Sets `error` and returns null.
[[gnu::cold]] const char* refuse(ErrorAt& error, ParseErrorCode code, const char* where);

// Where a literal read on a rare path ends (null on an error) and its value.
// Returned, not stored through a reference, so that the reader's Number
// stays in registers on the usual path.
struct RareNumber {
    const char* after;
    Number number;
};

// The rare paths are kept out of line even where link-time optimisation
// could take them in: the reader's function would grow for nothing.

// The literal from `start` to `end`, with the value of its exponent, read as
// a double by the general conversion: more than 19 digits, or a power of ten
// beyond 1e22.
[[gnu::noinline]] RareNumber read_rare_double(const char* start, const char* end, std::int64_t exponent,
                                              const bool& refuse_out_of_range, ErrorAt& error);

// A 20-digit integer without a sign as a u64, or else as a double.
[[gnu::noinline]] RareNumber read_long_integer(const char* start, const char* end, const bool& refuse_out_of_range,
                                                ErrorAt& error);

// A text that is one bare number, or one cut short after a digit.
[[gnu::noinline]] RareNumber read_number_at_end(const char* p, const char* end, ErrorAt& error,
                                                const bool& refuse_out_of_range);

// Digits of up to 19 digits above 2^53 times 10^scale, |scale| <= 22.
double long_decimal(std::uint64_t digits, int scale);

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;

// Whether the eight bytes of `word` are all digits: a byte below '0' sets
// its top bit when '0' is taken away, one above '9' when 0x46 is added, and
// only a byte so marked borrows from or carries into the next one.
inline bool are_eight_digits(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    return (((word - kOnes * '0') | (word + kOnes * 0x46)) & (kOnes * 0x80)) == 0;
}

// The value of eight digits, the first in the lowest byte: pairs, then
// fours, then the eight, each step one multiplication.
inline std::uint64_t value_of_eight_digits(std::uint64_t word) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    word -= kOnes * '0';
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
}

// Past the run of digits that starts at `p`, with their value added behind
// `digits`, and the digit_value of the byte that stopped the run in `stop`.
// `digits` is exact while the literal has at most 19 digits; beyond, only
// the count matters, so nothing is checked per digit but the digit itself.
// Without CanEnd, the text ends in a byte that is not a digit, which stops
// every run before the end. Most runs have one to four digits, which are
// unrolled: 1% of an ohm request's instructions.
//
// With EightAtATime, for a fraction, a run still going after four takes the
// next eight in one step when they are all digits: a double printed in full
// has 15 to 17 digits, most of them after the point. One step of eight, not
// a loop, as what is left after it is short: 1% of an ohm request's
// instructions. Eight at a time from the first digit costs more than it saves.
template <bool CanEnd, bool EightAtATime>
[[gnu::always_inline]] inline const char* accumulate_digits(const char* p, const char* end, std::uint64_t& digits,
                                                            unsigned& stop) {
    std::uint64_t value = digits;
    unsigned digit = digit_value(*p);
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        value = value * 10 + digit;
        ++p;
        digit = CanEnd && p == end ? kNotADigit : digit_value(*p);
        if (digit > 9) {
            digits = value;
            stop = digit;
            return p;
        }
    }
    if constexpr (EightAtATime) {
        std::uint64_t word;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), are_eight_digits(word))) {
            value = value * 100'000'000 + value_of_eight_digits(word);
            p += 8;
        }
        digit = CanEnd && p == end ? kNotADigit : digit_value(*p);
    }
    while (digit <= 9) {
        value = value * 10 + digit;
        ++p;
        digit = CanEnd && p == end ? kNotADigit : digit_value(*p);
    }
    digits = value;
    stop = digit;
    return p;
}

// The literal at `p`; a text that may end in a digit is CanEnd, and only
// there can a run of digits reach the end. The usual literal, of at most 19
// digits and a power of ten up to 1e22, is read here; the rest is sent on.
template <bool CanEnd>
[[gnu::always_inline]] inline const char* read_number_in(const char* p, const char* end, Number& out,
                                                         ErrorAt& error, const bool& refuse_out_of_range) {
    const auto take = [&out](const RareNumber& read) {
        if (read.after != nullptr) out = read.number;
        return read.after;
    };
    const char* const start = p;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
        if (p == end) return refuse(error, ParseErrorCode::InvalidNumber, nullptr);
        if (!is_digit(*p)) return refuse(error, ParseErrorCode::InvalidNumber, p);
    } else if (!is_digit(*p)) {
        return refuse(error, ParseErrorCode::ExpectedSomeValue, p);
    }
    const char* const int_begin = p;
    // The digits, integer and fraction together, as one integer: below
    // 10^19 while there are at most 19, and not used when there are more.
    std::uint64_t digits = 0;
    unsigned stop;
    if (*p == '0') {
        ++p;
        stop = CanEnd && p == end ? kNotADigit : digit_value(*p);
        if (stop <= 9) return refuse(error, ParseErrorCode::InvalidNumber, p);
    } else {
        p = accumulate_digits<CanEnd, false>(p, end, digits, stop);
    }
    std::ptrdiff_t digit_count = p - int_begin;

    std::ptrdiff_t fraction_count = 0;
    if (stop == digit_value('.')) {
        ++p;
        if (p == end) return refuse(error, ParseErrorCode::InvalidNumber, nullptr);
        if (!is_digit(*p)) return refuse(error, ParseErrorCode::InvalidNumber, p);
        const char* const fraction = p;
        p = accumulate_digits<CanEnd, true>(p, end, digits, stop);
        fraction_count = p - fraction;
        digit_count += fraction_count;
    }

    std::int64_t exponent = 0;
    bool has_exponent = false;
    if (stop == digit_value('e') || stop == digit_value('E')) {
        has_exponent = true;
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponent_negative = *p == '-';
            ++p;
        }
        if (p == end) return refuse(error, ParseErrorCode::InvalidNumber, nullptr);
        if (!is_digit(*p)) return refuse(error, ParseErrorCode::InvalidNumber, p);
        do {
            // Saturates: only the order of magnitude matters beyond this.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + digit_value(*p);
            ++p;
        } while ((!CanEnd || p != end) && is_digit(*p));
        if (exponent_negative) exponent = -exponent;
    }

    if (digit_count > 19) {
        if (digit_count == 20 && fraction_count == 0 && !has_exponent && !negative) {
            return take(read_long_integer(start, p, refuse_out_of_range, error));
        }
        return take(read_rare_double(start, p, exponent, refuse_out_of_range, error));
    }
    if (fraction_count == 0 && !has_exponent) {
        if (!negative) {
            out.kind = Number::Kind::Unsigned;
            out.unsigned_value = digits;
            return p;
        }
        constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
        if (digits <= kMinMagnitude) {
            out.kind = Number::Kind::Signed;
            // Negated in unsigned arithmetic, which also gives the smallest i64 for 2^63.
            out.signed_value = static_cast<std::int64_t>(std::uint64_t{0} - digits);
            return p;
        }
    }
    // Digits up to 2^53 are an exact double, and so is a power of ten up to
    // 1e22, so one multiplication or division rounds correctly, as the
    // general conversion does; more digits, up to 19, take long_decimal.
    const std::int64_t scale = exponent - fraction_count;
    if (scale < -kLargestExactPower || scale > kLargestExactPower) {
        return take(read_rare_double(start, p, exponent, refuse_out_of_range, error));
    }
    double value;
    if (digits <= (std::uint64_t{1} << 53)) {
        value = static_cast<double>(digits);
        value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
    } else {
        value = long_decimal(digits, static_cast<int>(scale));
    }
    out.kind = Number::Kind::Double;
    out.double_value = negative ? -value : value;
    return p;
}

}  // namespace number_detail

[[gnu::always_inline]] inline const char* read_number(const char* p, const char* end, Number& out, ErrorAt& error,
                                                      const bool& refuse_out_of_range) {
    // Inside an object or array, as every request is, the text ends in a
    // bracket: the digit loops then need no end check, 2% of an ohm
    // request's instructions.
    if (number_detail::is_digit(end[-1])) [[unlikely]] {
        const number_detail::RareNumber read = number_detail::read_number_at_end(p, end, error, refuse_out_of_range);
        if (read.after != nullptr) out = read.number;
        return read.after;
    }
    return number_detail::read_number_in<false>(p, end, out, error, refuse_out_of_range);
}

}  // namespace tessivo::json
