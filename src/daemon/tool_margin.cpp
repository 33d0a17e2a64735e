#include "calc/formats.hpp"
#include "calc/margin.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object margin(const json::Object& request) {
    const auto& in = kMarginInputs;
    const Margin result = margin_markup(num_field(request, in[0]), num_field(request, in[1]));

    json::Object reply;
    reply.reserve(4);
    reply.set("margin", fmt_pct(result.margin));
    reply.set("markup", fmt_pct(result.markup));
    reply.set("profit", fmt_num(result.profit));
    reply.set("tool", "margin");
    return reply;
}

}  // namespace tessivo::daemon::tools
