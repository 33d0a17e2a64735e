// The result formats on arbitrary doubles against glibc's printf, which
// rounds the exact binary value: the first eight bytes are the double's bits,
// so the fuzzer reaches every exponent, the ties and the digit-count edges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/formats.hpp"

namespace {

[[noreturn]] void fail(const char* format, double value, const std::string& ours, const std::string& reference) {
    std::fprintf(stderr, "%s of %a: \"%s\", printf \"%s\"\n", format, value, ours.c_str(), reference.c_str());
    std::abort();
}

std::string printf_fixed(const char* format, double value) {
    char text[400];
    const int size = std::snprintf(text, sizeof text, format, value);
    return std::string(text, static_cast<std::size_t>(size));
}

// printf's five decimals, trimmed as trim_f trims them.
std::string reference_trim_f(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string text = printf_fixed("%.5f", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string reference_fmt_money(double value) {
    if (std::isnan(value)) return "$NaN";
    if (std::isinf(value)) return value < 0 ? "$-inf" : "$inf";
    return printf_fixed("$%.2f", value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < 8 ? size : 8);
    double value;
    std::memcpy(&value, &bits, 8);
    const std::string trimmed = reference_trim_f(value);
    if (const std::string ours = tessivo::trim_f(value); ours != trimmed) fail("trim_f", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_num(value); ours != trimmed) fail("fmt_num", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_pct(value); ours != trimmed + " %") fail("fmt_pct", value, ours, trimmed);
    if (const std::string ours = tessivo::fmt_eng(value, tessivo::kKwh); ours != trimmed + " kWh") {
        fail("fmt_eng", value, ours, trimmed);
    }
    const std::string money = reference_fmt_money(value);
    if (const std::string ours = tessivo::fmt_money(value); ours != money) fail("fmt_money", value, ours, money);
    return 0;
}
