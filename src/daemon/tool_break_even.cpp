#include "calc/break_even.hpp"
#include "calc/formats.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object break_even(const json::Object& request) {
    const auto& in = kBreakEvenInputs;
    const BreakEven result =
        tessivo::break_even(num_field(request, in[0]), num_field(request, in[1]), num_field(request, in[2]));

    json::Object reply;
    reply.reserve(3);
    reply.set("revenue", fmt_money(result.revenue));
    reply.set("tool", "break_even");
    reply.set("units", fmt_num(result.units));
    return reply;
}

}  // namespace tessivo::daemon::tools
