#include "calc/margin.hpp"
#include "calc/result_names.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void margin(const Request& request, Reply& reply) {
    const auto [cost, sell] = num_fields(request, kMarginInputs);
    const Margin result = margin_markup(cost, sell);

    reply.add_pct(result_names::margin::kMargin, result.margin);
    reply.add_pct(result_names::margin::kMarkup, result.markup);
    reply.add_num(result_names::margin::kProfit, result.profit);
    reply.add("tool", "margin");
}

}  // namespace tessivo::daemon::tools
