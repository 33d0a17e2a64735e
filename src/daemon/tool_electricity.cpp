#include "calc/electricity.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

Results compute_electricity(const Inputs& in) {
    const auto [watts, hours, days, rate] = in.numbers<catalogue::kElectricityInputs>();
    const Electricity result = electricity_cost(watts, hours, days, rate);
    return {{result.daily_kwh, result.monthly_cost, result.monthly_kwh, result.yearly_cost}};
}

}  // namespace tessivo::daemon
