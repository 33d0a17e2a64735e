#include "calc/formats.hpp"
#include "calc/models.hpp"
#include "calc/token_cost.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object token_cost(const json::Object& request) {
    const auto& in = kTokenCostInputs;
    std::string_view model_text = in[0].text_default;
    if (const json::Value* member = request.find(in[0].name)) {
        if (const std::string* text = member->as_string()) model_text = *text;
    }
    // A name outside the table falls back to the first row.
    const std::uint8_t row = parse_model(model_text).value_or(0);
    const TokenCost cost = tessivo::token_cost(num_field(request, in[1]), num_field(request, in[2]), row);

    json::Object reply;
    reply.reserve(5);
    reply.set("input_cost", fmt_money(cost.input_cost));
    reply.set("model", model_name(row));
    reply.set("output_cost", fmt_money(cost.output_cost));
    reply.set("tool", "token_cost");
    reply.set("total_cost", fmt_money(cost.total_cost));
    return reply;
}

}  // namespace tessivo::daemon::tools
