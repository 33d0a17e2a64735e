#include "calc/formats.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "calc/fixed_digits.hpp"

namespace tessivo {
namespace {

// Room for the largest finite double in fixed notation (309 integer digits,
// sign, point and five decimals), a dollar sign, and a short unit.
constexpr std::size_t kFixedCapacity = 400;

struct FixedText {
    char chars[kFixedCapacity];
    std::size_t size = 0;

    std::string_view view() const { return {chars, size}; }
    // False, and nothing added, when the text does not fit.
    bool append(std::string_view text) {
        if (text.size() > kFixedCapacity - size) return false;
        std::memcpy(chars + size, text.data(), text.size());
        size += text.size();
        return true;
    }
};

// Non-finite values in every format; NaN never carries a sign.
std::string_view non_finite_text(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-inf" : "inf";
}

// Exact binary value rounded to `Decimals` places, ties to even; the sign bit
// gives the minus sign, negative zero included. Appends to `out`, which has
// room for any finite value.
template <int Decimals>
void append_fixed(FixedText& out, double value) {
    char* const start = out.chars + out.size;
    char* end = write_fixed_small<Decimals>(start, value);
    if (end == nullptr) {
        end = std::to_chars(start, out.chars + kFixedCapacity, value, std::chars_format::fixed,
                            Decimals)
                  .ptr;
    }
    out.size = static_cast<std::size_t>(end - out.chars);
}

void write_trim_f(FixedText& out, double value) {
    if (!std::isfinite(value)) {
        out.append(non_finite_text(value));
        return;
    }
    append_fixed<5>(out, value);
    while (out.chars[out.size - 1] == '0') --out.size;
    if (out.chars[out.size - 1] == '.') --out.size;
    if (out.view() == "-0") {
        out.chars[0] = '0';
        out.size = 1;
    }
}

void write_fmt_num(FixedText& out, double value) {
    // Below 1e12 the conversion truncates exactly, so equality means a whole
    // value; NaN fails the comparison.
    if (std::fabs(value) < 1e12) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            const auto result = std::to_chars(out.chars, out.chars + kFixedCapacity, whole);
            out.size = static_cast<std::size_t>(result.ptr - out.chars);
            return;
        }
    }
    write_trim_f(out, value);
}

// One allocation at most: the returned text itself.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text.append(part);
    return text;
}

}  // namespace

std::string trim_f(double value) {
    FixedText text;
    write_trim_f(text, value);
    return std::string(text.view());
}

std::string fmt_num(double value) {
    FixedText text;
    write_fmt_num(text, value);
    return std::string(text.view());
}

std::string fmt_eng(double value, std::string_view unit) {
    FixedText text;
    write_fmt_num(text, value);
    const std::size_t number_size = text.size;
    if (!text.append(" ") || !text.append(unit))
        return joined({{text.chars, number_size}, " ", unit});
    return std::string(text.view());
}

std::string fmt_money(double value) {
    FixedText text;
    text.append("$");
    if (!std::isfinite(value))
        text.append(non_finite_text(value));
    else
        append_fixed<2>(text, value);
    return std::string(text.view());
}

std::string fmt_pct(double value) {
    FixedText text;
    write_trim_f(text, value);
    text.append(" %");
    return std::string(text.view());
}

}  // namespace tessivo
