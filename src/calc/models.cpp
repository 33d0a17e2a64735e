/*
 * Reads names and prices from the table row a ModelRow stands for; parse_model searches that same
 * kModels table.
 */
#include "calc/models.hpp"

namespace tessivo {

std::string_view model_name(ModelRow row) { return row.row().name; }
double model_input_price(ModelRow row) { return row.row().input_price; }
double model_output_price(ModelRow row) { return row.row().output_price; }

std::optional<std::uint8_t> parse_model(std::string_view name) { return find_row<kModels>(name); }

}  // namespace tessivo
