#include "calc/break_even.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void break_even(const Request& request, Reply& reply) {
    const auto& in = kBreakEvenInputs;
    const BreakEven result =
        tessivo::break_even(num_field(request, in[0]), num_field(request, in[1]), num_field(request, in[2]));

    reply.add_money("revenue", result.revenue);
    reply.add("tool", "break_even");
    reply.add_num("units", result.units);
}

}  // namespace tessivo::daemon::tools
