#include "calc/models.hpp"

#include <string>

namespace tessivo {
namespace {

// U+212A KELVIN SIGN, the only non-ASCII character whose full lower-case
// mapping is ASCII ("k"). Every other non-ASCII character lower-cases to text
// holding non-ASCII bytes (U+0130 gives "i" and U+0307), so it can never
// equal one of the ASCII model names.
constexpr std::string_view kKelvinSign = "\u212A";

// Lower-case form of `name` when it can equal an ASCII name; false otherwise.
bool ascii_lower_case_form(std::string_view name, std::string& lower) {
    lower.clear();
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                                 : static_cast<char>(c));
            ++i;
        } else if (name.substr(i).starts_with(kKelvinSign)) {
            lower.push_back('k');
            i += kKelvinSign.size();
        } else {
            return false;
        }
    }
    return true;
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
    std::string lower;
    if (!ascii_lower_case_form(name, lower)) return std::nullopt;
    for (std::size_t i = 0; i < kModels.size(); ++i)
        if (equals_lower_case_of(lower, kModels[i].name)) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace tessivo
