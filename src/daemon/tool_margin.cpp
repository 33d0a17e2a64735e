#include "calc/margin.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void margin(const Request& request, Reply& reply) {
    const auto [cost, sell] = num_fields(request, kMarginInputs);
    const Margin result = margin_markup(cost, sell);

    reply.add_pct("margin", result.margin);
    reply.add_pct("markup", result.markup);
    reply.add_num("profit", result.profit);
    reply.add("tool", "margin");
}

}  // namespace tessivo::daemon::tools
