#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/choice.hpp"

namespace tessivo {

struct ModelPrice {
    std::string_view name;
    double input_price;   // dollars per million tokens
    double output_price;  // dollars per million tokens
};

// The model a token cost is priced with, a choice of these rows.
inline constexpr Choice<ModelPrice, 6> kModels{
    .rows = {{
        {"GPT-4o", 2.5, 10},
        {"GPT-4", 30, 60},
        {"GPT-3.5 Turbo", 0.5, 1.5},
        {"Claude 3.5 Sonnet", 3, 15},
        {"Claude 3 Opus", 15, 75},
        {"Claude 3 Haiku", 0.25, 1.25},
    }},
    .back = "Previous model",
    .forward = "Next model",
};

// The model priced when a request names none: the first row, by its name.
inline constexpr std::string_view kDefaultModelName = kModels[0].name;

// A row of the model table, by its type (calc/choice.hpp).
using ModelRow = ChoiceRow<kModels>;

std::string_view model_name(ModelRow row);
double model_input_price(ModelRow row);
double model_output_price(ModelRow row);

// Index of the model whose name equals `name` under full Unicode lower-casing.
std::optional<std::uint8_t> parse_model(std::string_view name);

}  // namespace tessivo
