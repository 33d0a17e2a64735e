// parse_num on arbitrary bytes. Where a grammar check of this file's own
// accepts the text, the number must be strtod's (C locale, bit for bit);
// everywhere else it must be the fallback.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_text.hpp"

namespace {

// UTF-8 of every White_Space character.
constexpr std::array<std::string_view, 25> kWhiteSpace = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

std::string_view strip_white_space(std::string_view text) {
    for (bool again = true; again;) {
        again = false;
        for (std::string_view space : kWhiteSpace) {
            if (text.substr(0, space.size()) == space) {
                text.remove_prefix(space.size());
                again = true;
            }
            if (text.size() >= space.size() && text.substr(text.size() - space.size()) == space) {
                text.remove_suffix(space.size());
                again = true;
            }
        }
    }
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool same_word(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// sign? (inf | infinity | nan | digits [. digits] [e sign? digits]) with at least one mantissa digit.
bool grammar_accepts(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (same_word(text, "inf") || same_word(text, "infinity") || same_word(text, "nan")) return true;
    std::size_t i = 0, mantissa_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    }
    if (mantissa_digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == text.size();
}

bool same_bits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void fail(const char* what, std::string_view text, double got, double want) {
    std::fprintf(stderr, "%s: \"%.*s\" gave %a, expected %a\n", what, static_cast<int>(text.size()), text.data(), got,
                 want);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Two fallbacks tell a fallback apart from a text that reads as one of them.
    constexpr double kFallbackA = 30.0, kFallbackB = -0.0;
    const double a = tessivo::parse_num(text, kFallbackA);
    const double b = tessivo::parse_num(text, kFallbackB);

    const std::string_view core = strip_white_space(text);
    if (!grammar_accepts(core)) {
        if (!same_bits(a, kFallbackA)) fail("rejected text did not give the fallback", text, a, kFallbackA);
        if (!same_bits(b, kFallbackB)) fail("rejected text did not give the fallback", text, b, kFallbackB);
        return 0;
    }
    const std::string terminated(core);
    const double expected = std::strtod(terminated.c_str(), nullptr);
    if (!same_bits(a, expected)) fail("differs from strtod", text, a, expected);
    if (!same_bits(b, expected)) fail("differs from strtod", text, b, expected);
    return 0;
}
