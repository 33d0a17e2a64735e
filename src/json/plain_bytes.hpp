#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessivo::json {

// A byte that a string holds as it is: not '"', '\\' or a control character.
inline bool is_plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u != '"' && u != '\\' && u >= 0x20;
}

// Marks the high bit of each of the eight bytes in `word` that is not plain.
// The has-less-than and has-zero-byte tests can mark a byte wrongly only above
// a byte marked rightly, so the lowest mark is exact and "no mark" is exact.
inline std::uint64_t non_plain_marks(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto zero_bytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return ((word - kOnes * 0x20) & ~word & kHighs) | zero_bytes(word ^ (kOnes * '"')) |
           zero_bytes(word ^ (kOnes * '\\'));
}

#if defined(__SSE2__)
// One bit for each of the sixteen bytes at `p` that is not plain, the first
// byte in the lowest bit.
inline unsigned non_plain_mask16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // With bit 1 flipped the quote (0x22) becomes 0x20 and the control
    // characters stay below it, so one unsigned comparison finds them all:
    // two instructions fewer a scan than three tests.
    const __m128i flipped = _mm_xor_si128(bytes, _mm_set1_epi8(0x02));
    const __m128i quote_or_control = _mm_cmpeq_epi8(_mm_min_epu8(flipped, _mm_set1_epi8(0x20)), flipped);
    const __m128i backslash = _mm_cmpeq_epi8(flipped, _mm_set1_epi8('\\' ^ 0x02));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote_or_control, backslash)));
}
#endif

namespace detail {

// What skip_plain does, all of it: out of line for the few strings that go
// on past their first sixteen bytes, and for texts shorter than that.
[[gnu::noinline]] inline const char* skip_plain_loop(const char* begin, const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        if (const unsigned marks = non_plain_mask16(p)) return p + std::countr_zero(marks);
        p += 16;
    }
    if (end - begin >= 16) {
        const unsigned marks = non_plain_mask16(end - 16) >> (16 - (end - p));
        return marks != 0 ? p + std::countr_zero(marks) : end;
    }
#else
    static_cast<void>(begin);
#endif
    static_assert(std::endian::native == std::endian::little);
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (const std::uint64_t marks = non_plain_marks(word)) {
            return p + std::countr_zero(marks) / 8;
        }
        p += 8;
    }
    while (p != end && is_plain(*p)) ++p;
    return p;
}

}  // namespace detail

// Whether a byte that is not plain is found from `p` on, and where it is in
// `at` (`end` when there is none); `begin` starts the text, all of which may
// be read. Sixteen bytes at a time where the machine has SSE2 (every x86-64
// does), the last of them overlapping the bytes before `p` when fewer than
// sixteen are left; eight at a time elsewhere. Against eight at a time, 2% of
// an ohm request's instructions and 3% of a mixed one's. Inline in the
// reader's strings (1% of an ohm request against a call), but only the first
// sixteen bytes, where nearly every key and text ends: a block without a loop
// around it takes its constants straight from memory. The answer is given
// apart from the place so that a caller inlining it knows, where a block
// found the byte, that it is before `end` without testing.
[[gnu::always_inline]] inline bool find_non_plain(const char* begin, const char* p, const char* end,
                                                  const char*& at) {
#if defined(__SSE2__)
    if (end - p >= 16) {
        if (const unsigned marks = non_plain_mask16(p)) {
            at = p + std::countr_zero(marks);
            return true;
        }
        at = detail::skip_plain_loop(begin, p + 16, end);
        return at != end;
    }
    if (end - begin >= 16) {
        if (const unsigned marks = non_plain_mask16(end - 16) >> (16 - (end - p))) {
            at = p + std::countr_zero(marks);
            return true;
        }
        at = end;
        return false;
    }
#endif
    at = detail::skip_plain_loop(begin, p, end);
    return at != end;
}

// The first byte from `p` on that is not plain, or `end`.
[[gnu::always_inline]] inline const char* skip_plain(const char* begin, const char* p, const char* end) {
    const char* at;
    find_non_plain(begin, p, end, at);
    return at;
}

}  // namespace tessivo::json
