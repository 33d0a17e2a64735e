#include "calc/roi.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void roi(const Request& request, Reply& reply) {
    const auto [investment, revenue] = num_fields(request, kRoiInputs);
    const Roi result = return_on_investment(investment, revenue);

    reply.add_num("profit", result.profit);
    reply.add_pct("roi", result.roi);
    reply.add("tool", "roi");
}

}  // namespace tessivo::daemon::tools
