#include "calc/electricity.hpp"
#include "calc/formats.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void electricity(const Request& request, Reply& reply) {
    const auto [watts, hours, days, rate] = num_fields(request, kElectricityInputs);
    const Electricity result = electricity_cost(watts, hours, days, rate);

    reply.add_eng("daily_kwh", result.daily_kwh, kKwh);
    reply.add_money("monthly_cost", result.monthly_cost);
    reply.add_eng("monthly_kwh", result.monthly_kwh, kKwh);
    reply.add("tool", "electricity");
    reply.add_money("yearly_cost", result.yearly_cost);
}

}  // namespace tessivo::daemon::tools
