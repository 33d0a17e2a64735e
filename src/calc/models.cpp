#include "calc/models.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessivo {
namespace {

// U+212A KELVIN SIGN, the only non-ASCII character whose full lower-case
// mapping is ASCII ("k"). Every other non-ASCII character lower-cases to text
// holding non-ASCII bytes (U+0130 gives "i" and U+0307), so it can never
// equal one of the ASCII model names.
constexpr std::string_view kKelvinSign = "\u212A";

// The longest model name.
constexpr std::size_t kLongestName = [] {
    std::size_t longest = 0;
    for (const ModelPrice& model : kModels) longest = model.name.size() > longest ? model.name.size() : longest;
    return longest;
}();

// Lower-case form of `name`, written to `lower`, when it can equal an ASCII
// name; its length, or 0 when it cannot. On the stack rather than in a
// string, which took the heap for the longer names: a tenth of a token_cost
// request's instructions.
std::size_t ascii_lower_case_form(std::string_view name, char (&lower)[kLongestName]) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size(); ++length) {
        if (length == kLongestName) return 0;  // longer than any model name
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            lower[length] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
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

// A name of up to kLongestName bytes in words of eight, in memory order, zero
// after its end.
constexpr std::size_t kNameWords = (kLongestName + 7) / 8;
using NameWords = std::array<std::uint64_t, kNameWords>;

constexpr char ascii_lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The models' names lower-cased, made from the table when compiling.
constexpr auto kLowerCaseNames = [] {
    std::array<NameWords, kModels.size()> names{};
    for (std::size_t m = 0; m < kModels.size(); ++m) {
        std::array<char, kNameWords * 8> bytes{};
        for (std::size_t i = 0; i < kModels[m].name.size(); ++i) bytes[i] = ascii_lower_case(kModels[m].name[i]);
        names[m] = std::bit_cast<NameWords>(bytes);
    }
    return names;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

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

bool equals_lower_case_of(std::string_view lower, std::string_view ascii_name) {
    if (lower.size() != ascii_name.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = ascii_name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (lower[i] != c) return false;
    }
    return true;
}

}  // namespace

std::string_view model_name(ModelRow row) { return kModels[row].name; }
double model_input_price(ModelRow row) { return kModels[row].input_price; }
double model_output_price(ModelRow row) { return kModels[row].output_price; }

std::optional<std::uint8_t> parse_model(std::string_view name) {
    // The usual name is short ASCII: lower-cased and compared eight bytes at
    // a time, against names lower-cased when compiling.
    if (!name.empty() && name.size() <= kLongestName) {
        NameWords words{};
        std::memcpy(words.data(), name.data(), name.size());
        std::uint64_t bytes = 0;
        for (std::uint64_t word : words) bytes |= word;
        if ((bytes & kHighBits) == 0) {
            for (std::uint64_t& word : words) word = lower_case_ascii_word(word);
            for (std::size_t i = 0; i < kModels.size(); ++i) {
                if (kModels[i].name.size() == name.size() && words == kLowerCaseNames[i]) {
                    return static_cast<std::uint8_t>(i);
                }
            }
            return std::nullopt;
        }
    }
    // Each character lower-cases to at least one byte and is at most three,
    // so a longer name cannot match; nor is it copied.
    constexpr std::size_t kLongestMatch = 3 * 17;
    if (name.size() > kLongestMatch) return std::nullopt;
    char lower[kLongestName];
    const std::size_t length = ascii_lower_case_form(name, lower);
    if (length == 0) return std::nullopt;
    for (std::size_t i = 0; i < kModels.size(); ++i)
        if (equals_lower_case_of(std::string_view(lower, length), kModels[i].name)) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace tessivo
