#include "calc/formats.hpp"
#include "calc/ohm.hpp"
#include "daemon/reply.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

json::Object ohm(const json::Object& request) {
    const auto& in = kOhmInputs;
    OhmValues values{num_field(request, in[0]), num_field(request, in[1]), num_field(request, in[2]),
                     num_field(request, in[3])};
    if (!ohm_signs_ok(values.power, values.resistance)) {
        return error_reply("power and resistance must be non-negative");
    }
    values = solve_ohm(values);

    json::Object reply;
    reply.reserve(5);
    reply.set("current", fmt_eng(values.current, kAmps));
    reply.set("power", fmt_eng(values.power, kWatts));
    reply.set("resistance", fmt_eng(values.resistance, kOhms));
    reply.set("tool", "ohm");
    reply.set("voltage", fmt_eng(values.voltage, kVolts));
    return reply;
}

}  // namespace tessivo::daemon::tools
