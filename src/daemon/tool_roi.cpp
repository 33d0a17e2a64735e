#include "calc/roi.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void roi(const Request& request, Reply& reply) {
    const auto& in = kRoiInputs;
    const Roi result = return_on_investment(num_field(request, in[0]), num_field(request, in[1]));

    reply.add_num("profit", result.profit);
    reply.add_pct("roi", result.roi);
    reply.add("tool", "roi");
}

}  // namespace tessivo::daemon::tools
