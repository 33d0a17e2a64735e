#pragma once
#include <array>
#include <cstddef>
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

// The model priced when a request names none: the first row, by its name.
inline constexpr std::string_view kDefaultModelName = kModels[0].name;

// A row of the model table: whatever number it is made from, a row the
// table has. A number past the last row gives the last row, so no holder of a
// row, in the window or a request, can read past the table.
class ModelRow {
public:
    constexpr ModelRow() = default;
    constexpr ModelRow(std::size_t index)  // NOLINT: a number is a row, as the window's arithmetic has it
        : index_(static_cast<std::uint8_t>(index < kModels.size() ? index : kModels.size() - 1)) {}
    constexpr operator std::uint8_t() const { return index_; }  // NOLINT: the row's index

private:
    static_assert(kModels.size() <= 256, "a row's index fits a byte");
    std::uint8_t index_ = 0;
};

std::string_view model_name(ModelRow row);
double model_input_price(ModelRow row);
double model_output_price(ModelRow row);

// Index of the model whose name equals `name` under full Unicode lower-casing.
std::optional<std::uint8_t> parse_model(std::string_view name);

}  // namespace tessivo
