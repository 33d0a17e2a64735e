#include "calc/break_even.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_break_even(const Inputs& in) {
    const auto [fixed, price, variable] = in.numbers<catalogue::kBreakEvenInputs>();
    const BreakEven result = break_even(fixed, price, variable);
    return {{result.revenue, result.units}};
}

}  // namespace tessivo::daemon
