#include "calc/electricity.hpp"

#include "calc/formats.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

Electricity electricity_cost(double watts, double hours, double days, double rate) {
    const double daily_kwh = watts * hours / 1000;
    const double monthly_kwh = daily_kwh * days;
    const double monthly_cost = monthly_kwh * rate;
    // Twelve months, not 365 days.
    const double yearly_cost = monthly_cost * 12;
    return {daily_kwh, monthly_kwh, monthly_cost, yearly_cost};
}

void ElecState::recalculate() {
    const Electricity result =
        electricity_cost(parse_num(watts, 0), parse_num(hours, 0),
                         parse_num(days, kDefaultDaysPerMonth), parse_num(rate, 0));
    daily_kwh = fmt_eng(result.daily_kwh, kKwh);
    monthly_kwh = fmt_eng(result.monthly_kwh, kKwh);
    monthly_cost = fmt_money(result.monthly_cost);
    yearly_cost = fmt_money(result.yearly_cost);
}

}  // namespace tessivo
