#include "daemon/utf8.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessivo::daemon {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

bool is_ascii(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
#if defined(__SSE2__)
    // The loop checks a whole read of lines at once: sixty-four bytes a
    // turn, their high bits gathered in one register.
    if (size >= 16) {
        const auto load = [p](std::size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
        __m128i any = _mm_setzero_si128();
        std::size_t i = 0;
        for (; i + 64 <= size; i += 64) {
            any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(load(i), load(i + 16)),
                                                 _mm_or_si128(load(i + 32), load(i + 48))));
        }
        for (; i + 16 <= size; i += 16) any = _mm_or_si128(any, load(i));
        // The last sixteen, overlapping the ones before.
        any = _mm_or_si128(any, load(size - 16));
        return _mm_movemask_epi8(any) == 0;
    }
#endif
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i) {
            if (p[i] >= 0x80) return false;
        }
        return true;
    }
    // Eight bytes at a time, the last eight overlapping the ones before.
    std::uint64_t word;
    std::uint64_t high = 0;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    std::memcpy(&word, p + size - 8, 8);
    return ((high | word) & kHighBits) == 0;
}

// Out of line: a caller that checks ASCII first keeps its fast path lean.
[[gnu::noinline]] bool is_valid_utf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    // A line is mostly ASCII even where its read held other bytes, and valid as it is.
    if (is_ascii(bytes)) return true;
    while (p < end) {
        // Skip eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & kHighBits) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += length;
    }
    return true;
}

}  // namespace tessivo::daemon
