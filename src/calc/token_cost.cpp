#include "calc/token_cost.hpp"

#include "calc/models.hpp"

namespace tessivo {

TokenCost token_cost(const TokenInputs& in) {
    const double input_millions = in.input_tokens / 1'000'000;
    const double output_millions = in.output_tokens / 1'000'000;
    const double input_cost = input_millions * model_input_price(in.model);
    const double output_cost = output_millions * model_output_price(in.model);
    // The sum of the unrounded costs, so it may differ by a cent from the texts.
    return {.input_cost = input_cost,
            .output_cost = output_cost,
            .total_cost = input_cost + output_cost,
            .model = model_name(in.model)};
}

void TokenState::recalculate() { tessivo::recalculate(kTokenCost, *this); }

}  // namespace tessivo
