#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessivo {

struct ModelPrice {
    std::string_view name;
    double input_price;   // dollars per million tokens
    double output_price;  // dollars per million tokens
};

inline constexpr std::array<ModelPrice, 6> kModels{{
    {"GPT-4o", 2.5, 10},
    {"GPT-4", 30, 60},
    {"GPT-3.5 Turbo", 0.5, 1.5},
    {"Claude 3.5 Sonnet", 3, 15},
    {"Claude 3 Opus", 15, 75},
    {"Claude 3 Haiku", 0.25, 1.25},
}};

// How a request names the first row, the one priced when it names none.
inline constexpr std::string_view kDefaultModelName = "gpt-4o";

// Callers keep the index within 0..5.
std::string_view model_name(std::uint8_t index);
double model_input_price(std::uint8_t index);
double model_output_price(std::uint8_t index);

// Index of the model whose name equals `name` under full Unicode lower-casing.
std::optional<std::uint8_t> parse_model(std::string_view name);

}  // namespace tessivo
