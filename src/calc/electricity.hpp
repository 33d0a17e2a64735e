#pragma once
#include <string>

#include "calc/calculator.hpp"
#include "calc/formats.hpp"

namespace tessivo {

inline constexpr double kDefaultDaysPerMonth = 30;

struct ElectricityInputs {
    double watts = 0;
    double hours = 0;  // per day
    double days = kDefaultDaysPerMonth;
    double rate = 0;  // dollars per kilowatt-hour
};

struct Electricity {
    double daily_kwh = 0;
    double monthly_kwh = 0;
    double monthly_cost = 0;
    double yearly_cost = 0;
};

Electricity electricity_cost(const ElectricityInputs& in);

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

using ElectricityCalculator = Calculator<ElectricityInputs, Electricity, ElecState>;

inline constexpr ElectricityCalculator::Input kElectricityInputs[] = {
    {.name = "watts", .meaning = "power drawn, watts", .number = &ElectricityInputs::watts, .caption = "Power (W)",
     .box = &ElecState::watts},
    {.name = "hours", .meaning = "hours of use per day", .number = &ElectricityInputs::hours,
     .caption = "Hours / Day", .box = &ElecState::hours},
    {.name = "days", .meaning = "days of use per month", .number = &ElectricityInputs::days,
     .fallback = kDefaultDaysPerMonth, .caption = "Days / Month", .box = &ElecState::days},
    {.name = "rate", .meaning = "price of one kilowatt-hour, dollars", .number = &ElectricityInputs::rate,
     .caption = "Rate ($/kWh)", .box = &ElecState::rate},
};

inline constexpr ElectricityCalculator::Result kElectricityResults[] = {
    {.name = "daily_kwh", .format = Format::Eng, .unit = kKwh, .meaning = "energy per day, such as \"8.4 kWh\"",
     .number = &Electricity::daily_kwh, .shown = &ElecState::daily_kwh},
    {.name = "monthly_kwh", .format = Format::Eng, .unit = kKwh, .meaning = "energy per month, such as \"252 kWh\"",
     .number = &Electricity::monthly_kwh, .shown = &ElecState::monthly_kwh},
    {.name = "monthly_cost", .format = Format::Money, .meaning = "cost per month, such as \"$30.24\"",
     .number = &Electricity::monthly_cost, .shown = &ElecState::monthly_cost},
    {.name = "yearly_cost", .format = Format::Money, .meaning = "cost of twelve months, such as \"$362.88\"",
     .number = &Electricity::yearly_cost, .shown = &ElecState::yearly_cost},
};

inline constexpr ElectricityCalculator::Item kElectricityCard[] = {
    block(&ElecState::watts, &ElecState::daily_kwh),
    block(&ElecState::hours, &ElecState::monthly_kwh),
    block(&ElecState::days, &ElecState::monthly_cost),
    block(&ElecState::rate, &ElecState::yearly_cost),
};

inline constexpr ElectricityCalculator kElectricity{
    .name = "electricity",
    .description = "Electricity Cost \u2014 project monthly and yearly power costs for GPU servers, datacenter "
                   "racks, and mining rigs.",
    .inputs = kElectricityInputs,
    .results = kElectricityResults,
    .compute = electricity_cost,
    .card = {.key = "elec",
             .title = "Electricity Cost",
             .description = "Project monthly and yearly power costs for GPU servers, datacenter racks, and mining "
                            "rigs.",
             .column = Column::Left,
             .items = kElectricityCard},
};
static_assert(described_well<kElectricity>);

}  // namespace tessivo
