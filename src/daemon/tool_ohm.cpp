#include "calc/ohm.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_ohm(const Inputs& in) {
    const auto [power, current, resistance, voltage] = in.numbers<catalogue::kOhmInputs>();
    if (!ohm_signs_ok(power, resistance)) return {.error = kOhmSignRefusal};
    const OhmValues solved = solve_ohm({power, current, resistance, voltage});
    return {{solved.current, solved.power, solved.resistance, solved.voltage}};
}

}  // namespace tessivo::daemon
