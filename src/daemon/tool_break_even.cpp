#include "calc/break_even.hpp"
#include "calc/result_names.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void break_even(const Request& request, Reply& reply) {
    const auto [fixed, price, variable] = num_fields(request, kBreakEvenInputs);
    const BreakEven result = tessivo::break_even(fixed, price, variable);

    reply.add_money(result_names::break_even::kRevenue, result.revenue);
    reply.add("tool", "break_even");
    reply.add_num(result_names::break_even::kUnits, result.units);
}

}  // namespace tessivo::daemon::tools
