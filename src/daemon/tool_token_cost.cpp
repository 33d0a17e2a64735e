#include "calc/models.hpp"
#include "calc/token_cost.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_token_cost(const Inputs& in) {
    // A name outside the table falls back to the first row.
    const std::uint8_t row = parse_model(in.text(0)).value_or(0);
    const TokenCost cost = token_cost(in.number(1), in.number(2), row);
    return {{cost.input_cost, model_name(row), cost.output_cost, cost.total_cost}};
}

}  // namespace tessivo::daemon
