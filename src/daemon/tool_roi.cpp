#include "calc/roi.hpp"
#include "calc/result_names.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void roi(const Request& request, Reply& reply) {
    const auto [investment, revenue] = num_fields(request, kRoiInputs);
    const Roi result = return_on_investment(investment, revenue);

    reply.add_num(result_names::roi::kProfit, result.profit);
    reply.add_pct(result_names::roi::kRoi, result.roi);
    reply.add("tool", "roi");
}

}  // namespace tessivo::daemon::tools
