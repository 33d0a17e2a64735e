#pragma once
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

// The result formats as glibc's printf writes them, rounding the exact binary
// value: the reference of the formats' differential test and fuzz target.
namespace tessivo::reference {

inline std::string printf_fixed(double value, int decimals) {
    char buffer[400];
    const int size = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::string(buffer, static_cast<std::size_t>(size));
}

// trim_f's steps applied to printf's five decimals.
inline std::string trim_f(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string text = printf_fixed(value, 5);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

inline std::string fmt_money(double value) {
    if (std::isnan(value)) return "$NaN";
    if (std::isinf(value)) return value < 0 ? "$-inf" : "$inf";
    return "$" + printf_fixed(value, 2);
}

}  // namespace tessivo::reference
