#include "calc/models.hpp"

#include <cstddef>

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

std::string_view model_name(std::uint8_t index) { return kModels[index].name; }
double model_input_price(std::uint8_t index) { return kModels[index].input_price; }
double model_output_price(std::uint8_t index) { return kModels[index].output_price; }

std::optional<std::uint8_t> parse_model(std::string_view name) {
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
