#include "calc/models.hpp"
#include "calc/token_cost.hpp"
#include "calc/result_names.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void token_cost(const Request& request, Reply& reply) {
    const auto& in = kTokenCostInputs;
    const std::string_view model_text = text_field(request, in[0]);
    // A name outside the table falls back to the first row.
    const std::uint8_t row = parse_model(model_text).value_or(0);
    [[maybe_unused]] const auto [model_slot, input_tokens, output_tokens] = num_fields(request, in);
    const TokenCost cost = tessivo::token_cost(input_tokens, output_tokens, row);

    reply.add_money(result_names::token_cost::kInputCost, cost.input_cost);
    reply.add(result_names::token_cost::kModel, model_name(row));
    reply.add_money(result_names::token_cost::kOutputCost, cost.output_cost);
    reply.add("tool", "token_cost");
    reply.add_money(result_names::token_cost::kTotalCost, cost.total_cost);
}

}  // namespace tessivo::daemon::tools
