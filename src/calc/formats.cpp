#include "calc/formats.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace tessivo {
namespace {

// Room for the largest finite double in fixed notation: 309 integer digits,
// sign, point and five decimals.
constexpr std::size_t kFixedCapacity = 336;

struct FixedText {
    char chars[kFixedCapacity];
    std::size_t size = 0;

    std::string_view view() const { return {chars, size}; }
};

// Non-finite values in every format; NaN never carries a sign.
std::string_view non_finite_text(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-inf" : "inf";
}

// Exact binary value rounded to `decimals` places, ties to even; the sign bit
// gives the minus sign, negative zero included.
void write_fixed(FixedText& out, double value, int decimals) {
    const auto result = std::to_chars(out.chars, out.chars + kFixedCapacity, value,
                                      std::chars_format::fixed, decimals);
    out.size = static_cast<std::size_t>(result.ptr - out.chars);
}

void write_trim_f(FixedText& out, double value) {
    if (!std::isfinite(value)) {
        const std::string_view text = non_finite_text(value);
        std::memcpy(out.chars, text.data(), text.size());
        out.size = text.size();
        return;
    }
    write_fixed(out, value, 5);
    while (out.chars[out.size - 1] == '0') --out.size;
    if (out.chars[out.size - 1] == '.') --out.size;
    if (out.view() == "-0") {
        out.chars[0] = '0';
        out.size = 1;
    }
}

void write_fmt_num(FixedText& out, double value) {
    if (std::fabs(value) < 1e12 && value == std::trunc(value)) {
        const auto whole = static_cast<std::int64_t>(value);
        const auto result = std::to_chars(out.chars, out.chars + kFixedCapacity, whole);
        out.size = static_cast<std::size_t>(result.ptr - out.chars);
        return;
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
    return joined({text.view(), " ", unit});
}

std::string fmt_money(double value) {
    if (!std::isfinite(value)) return joined({"$", non_finite_text(value)});
    FixedText text;
    write_fixed(text, value, 2);
    return joined({"$", text.view()});
}

std::string fmt_pct(double value) {
    FixedText text;
    write_trim_f(text, value);
    return joined({text.view(), " %"});
}

}  // namespace tessivo
