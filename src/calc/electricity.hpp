#pragma once
#include <string>

namespace tessivo {

inline constexpr double kDefaultDaysPerMonth = 30;

struct Electricity {
    double daily_kwh = 0;
    double monthly_kwh = 0;
    double monthly_cost = 0;
    double yearly_cost = 0;
};

Electricity electricity_cost(double watts, double hours, double days, double rate);

struct ElecState {
    std::string watts;
    std::string hours;
    std::string days;
    std::string rate;
    std::string daily_kwh = "0 kWh";
    std::string monthly_kwh = "0 kWh";
    std::string monthly_cost = "$0.00";
    std::string yearly_cost = "$0.00";

    void recalculate();
    bool operator==(const ElecState&) const = default;
};

}  // namespace tessivo
