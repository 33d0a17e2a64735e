#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessivo::daemon {

// A member key folded into two words and its length: for keys of up to 16
// bytes, the words and the length tell the key, so comparing a key with a
// name costs three comparisons and no branch per byte. A longer key shares
// its code with every key of its length, head and tail: the name table then
// compares its bytes (daemon/name_table.hpp).
struct KeyCode {
    // The first eight bytes, little-endian. Above a shorter key, zero or
    // whatever the text holds after it: only the key's own bytes count.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;  // the last eight bytes of a key longer than eight, else zero
    std::size_t size = 0;
};

inline constexpr std::size_t kCodedKeySize = 16;

// The bytes of the head that a key of `size` fills.
constexpr std::uint64_t head_mask(std::size_t size) {
    return size >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
}

// Byte by byte, so that it also runs at compile time for the names.
constexpr KeyCode key_code(std::string_view key) {
    const auto word_at = [&](std::size_t from, std::size_t count) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < count; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(key[from + i])} << (8 * i);
        }
        return word;
    };
    KeyCode code;
    code.size = key.size();
    code.head = word_at(0, key.size() < 8 ? key.size() : 8);
    if (key.size() > 8) code.tail = word_at(key.size() - 8, 8);
    return code;
}

// The same code with word loads, for a key whose first eight bytes may be read
// even when it is shorter: in the request text, before `readable_end`. Byte
// by byte, a request costs 2% more instructions and 14% more mispredictions.
// The head of a shorter key keeps the bytes after it: the name it is compared
// with masks them, which costs less than masking them here.
inline KeyCode key_code_in_text(std::string_view key, const char* readable_end) {
    // A loaded word holds the bytes in key_code's order only on a little-endian machine.
    if (std::endian::native != std::endian::little || readable_end - key.data() < 8) [[unlikely]] return key_code(key);
    KeyCode code;
    code.size = key.size();
    std::memcpy(&code.head, key.data(), 8);
    if (key.size() > 8) [[unlikely]] std::memcpy(&code.tail, key.data() + key.size() - 8, 8);
    return code;
}

}  // namespace tessivo::daemon
