#include "calc/formats.hpp"
#include "calc/roi.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object roi(const json::Object& request) {
    const auto& in = kRoiInputs;
    const Roi result = return_on_investment(num_field(request, in[0]), num_field(request, in[1]));

    json::Object reply;
    reply.reserve(3);
    reply.set("profit", fmt_num(result.profit));
    reply.set("roi", fmt_pct(result.roi));
    reply.set("tool", "roi");
    return reply;
}

}  // namespace tessivo::daemon::tools
