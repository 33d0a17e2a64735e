#include "calc/token_cost.hpp"

#include "calc/formats.hpp"
#include "calc/models.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

TokenCost token_cost(double input_tokens, double output_tokens, std::uint8_t model) {
    const double input_millions = input_tokens / 1'000'000;
    const double output_millions = output_tokens / 1'000'000;
    const double input_cost = input_millions * model_input_price(model);
    const double output_cost = output_millions * model_output_price(model);
    // The sum of the unrounded costs, so it may differ by a cent from the texts.
    return {input_cost, output_cost, input_cost + output_cost};
}

void TokenState::recalculate() {
    const TokenCost result =
        token_cost(parse_num(input_tokens, 0), parse_num(output_tokens, 0), model);
    input_cost = fmt_money(result.input_cost);
    output_cost = fmt_money(result.output_cost);
    total_cost = fmt_money(result.total_cost);
}

}  // namespace tessivo
