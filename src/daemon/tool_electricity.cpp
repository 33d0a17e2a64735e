#include "calc/electricity.hpp"
#include "calc/formats.hpp"
#include "calc/result_names.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void electricity(const Request& request, Reply& reply) {
    const auto [watts, hours, days, rate] = num_fields(request, kElectricityInputs);
    const Electricity result = electricity_cost(watts, hours, days, rate);

    reply.add_eng(result_names::electricity::kDailyKwh, result.daily_kwh, kKwh);
    reply.add_money(result_names::electricity::kMonthlyCost, result.monthly_cost);
    reply.add_eng(result_names::electricity::kMonthlyKwh, result.monthly_kwh, kKwh);
    reply.add("tool", "electricity");
    reply.add_money(result_names::electricity::kYearlyCost, result.yearly_cost);
}

}  // namespace tessivo::daemon::tools
