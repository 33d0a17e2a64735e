#include "calc/electricity.hpp"
#include "calc/formats.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object electricity(const json::Object& request) {
    const auto& in = kElectricityInputs;
    const Electricity result = electricity_cost(num_field(request, in[0]), num_field(request, in[1]),
                                                num_field(request, in[2]), num_field(request, in[3]));

    json::Object reply;
    reply.reserve(5);
    reply.set("daily_kwh", fmt_eng(result.daily_kwh, kKwh));
    reply.set("monthly_cost", fmt_money(result.monthly_cost));
    reply.set("monthly_kwh", fmt_eng(result.monthly_kwh, kKwh));
    reply.set("tool", "electricity");
    reply.set("yearly_cost", fmt_money(result.yearly_cost));
    return reply;
}

}  // namespace tessivo::daemon::tools
