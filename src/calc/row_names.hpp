#pragma once
// How a request's text finds a row of a choice (calc/choice.hpp includes
// this at its end): under full Unicode lower-casing, equal to a display name.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tessivo {

namespace choice_parts {

// U+212A KELVIN SIGN, the only non-ASCII character whose full lower-case
// mapping is ASCII ("k"). Every other non-ASCII character lower-cases to text
// holding non-ASCII bytes (U+0130 gives "i" and U+0307), so it can never
// equal one of the ASCII display names.
inline constexpr std::string_view kKelvinSign = "\u212A";

template <const auto& choice>
inline constexpr std::size_t kLongestName = [] {
    std::size_t longest = 0;
    for (const auto& row : choice) longest = row.name.size() > longest ? row.name.size() : longest;
    return longest;
}();

// Lower-case form of `name`, written to `lower`, when it can equal an ASCII
// name of at most `room` bytes; its length, or 0 when it cannot. On the
// stack rather than in a string, which took the heap for the longer names: a
// tenth of a token_cost request's instructions.
inline std::size_t ascii_lower_case_form(std::string_view name, char* lower, std::size_t room) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size(); ++length) {
        if (length == room) return 0;  // longer than any name
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            lower[length] = ascii_lower_case(static_cast<char>(c));
            ++i;
        } else if (name.substr(i).starts_with(kKelvinSign)) {
            lower[length] = 'k';
            i += kKelvinSign.size();
        } else {
            return 0;
        }
    }
    return length;
}

inline bool equals_lower_case_of(std::string_view lower, std::string_view ascii_name) {
    if (lower.size() != ascii_name.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (lower[i] != ascii_lower_case(ascii_name[i])) return false;
    }
    return true;
}

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

// The eight ASCII bytes of `word` with their capitals lower-cased at once:
// the high bit of a byte plus 0x80 - 'A' says it is at least 'A', and that of
// the byte plus 0x80 - 'Z' - 1 that it is past 'Z'; no sum carries into the
// next byte below 0x80.
constexpr std::uint64_t lower_case_ascii_word(std::uint64_t word) {
    const std::uint64_t at_least_a = word + kEveryByte * (0x80 - 'A');
    const std::uint64_t past_z = word + kEveryByte * (0x80 - 'Z' - 1);
    const std::uint64_t capitals = at_least_a & ~past_z & kHighBits;
    return word | capitals >> 2;
}

// A name of up to kLongestName bytes in words of eight, in memory order, zero
// after its end.
template <const auto& choice>
using NameWords = std::array<std::uint64_t, (kLongestName<choice> + 7) / 8>;

// The display names lower-cased, made from the table when compiling.
template <const auto& choice>
inline constexpr auto kLowerCaseNames = [] {
    constexpr std::size_t kWords = std::tuple_size_v<NameWords<choice>>;
    std::array<NameWords<choice>, choice.size()> names{};
    for (std::size_t r = 0; r < choice.size(); ++r) {
        std::array<char, kWords * 8> bytes{};
        for (std::size_t i = 0; i < choice[r].name.size(); ++i) bytes[i] = ascii_lower_case(choice[r].name[i]);
        names[r] = std::bit_cast<NameWords<choice>>(bytes);
    }
    return names;
}();

}  // namespace choice_parts

template <const auto& choice>
std::optional<std::uint8_t> find_row(std::string_view name) {
    using namespace choice_parts;
    constexpr std::size_t kLongest = kLongestName<choice>;
    // The usual name is short ASCII: lower-cased and compared eight bytes at
    // a time, against names lower-cased when compiling.
    if (!name.empty() && name.size() <= kLongest) {
        NameWords<choice> words{};
        std::memcpy(words.data(), name.data(), name.size());
        std::uint64_t bytes = 0;
        for (std::uint64_t word : words) bytes |= word;
        if ((bytes & kHighBits) == 0) {
            for (std::uint64_t& word : words) word = lower_case_ascii_word(word);
            for (std::size_t i = 0; i < choice.size(); ++i) {
                if (choice[i].name.size() == name.size() && words == kLowerCaseNames<choice>[i]) {
                    return static_cast<std::uint8_t>(i);
                }
            }
            return std::nullopt;
        }
    }
    // Each character lower-cases to at least one byte and is at most three,
    // so a longer name cannot match; nor is it copied.
    if (name.size() > 3 * kLongest) return std::nullopt;
    char lower[kLongest];
    const std::size_t length = ascii_lower_case_form(name, lower, kLongest);
    if (length == 0) return std::nullopt;
    for (std::size_t i = 0; i < choice.size(); ++i) {
        if (equals_lower_case_of(std::string_view(lower, length), choice[i].name)) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

}  // namespace tessivo
