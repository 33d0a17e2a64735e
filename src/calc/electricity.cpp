#include "calc/electricity.hpp"

namespace tessivo {

Electricity electricity_cost(const ElectricityInputs& in) {
    const double daily_kwh = in.watts * in.hours / 1000;
    const double monthly_kwh = daily_kwh * in.days;
    const double monthly_cost = monthly_kwh * in.rate;
    // Twelve months, not 365 days.
    const double yearly_cost = monthly_cost * 12;
    return {.daily_kwh = daily_kwh, .monthly_kwh = monthly_kwh, .monthly_cost = monthly_cost,
            .yearly_cost = yearly_cost};
}

void ElecState::recalculate() { tessivo::recalculate(kElectricity, *this); }

}  // namespace tessivo
