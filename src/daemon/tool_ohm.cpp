#include "calc/formats.hpp"
#include "calc/ohm.hpp"
#include "calc/result_names.hpp"
#include "daemon/reply.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void ohm(const Request& request, Reply& reply) {
    const auto [power, current, resistance, voltage] = num_fields(request, kOhmInputs);
    OhmValues values{power, current, resistance, voltage};
    if (!ohm_signs_ok(values.power, values.resistance)) {
        error_reply("power and resistance must be non-negative", reply);
        return;
    }
    values = solve_ohm(values);

    reply.add_eng(result_names::ohm::kCurrent, values.current, kAmps);
    reply.add_eng(result_names::ohm::kPower, values.power, kWatts);
    reply.add_eng(result_names::ohm::kResistance, values.resistance, kOhms);
    reply.add("tool", "ohm");
    reply.add_eng(result_names::ohm::kVoltage, values.voltage, kVolts);
}

}  // namespace tessivo::daemon::tools
