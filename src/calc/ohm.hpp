#pragma once
#include <string>

#include "calc/calculator.hpp"
#include "calc/formats.hpp"

namespace tessivo {

// Given and solved alike: what the solver takes and what it gives.
struct OhmValues {
    double power = 0;
    double current = 0;
    double resistance = 0;
    double voltage = 0;
};

// False when power or resistance is below zero (negative zero and NaN pass).
bool ohm_signs_ok(double power, double resistance);
bool ohm_signs_ok(const OhmValues& given);

// How many of the four are given (not equal to 0).
constexpr int ohm_given_count(const OhmValues& v) {
    return (v.power != 0) + (v.current != 0) + (v.resistance != 0) + (v.voltage != 0);
}
// Whether a given quantity outside the pair solved from was replaced by
// another value (as its text shows it).
bool ohm_replaced_a_given_value(const OhmValues& given, const OhmValues& solved);

// Completes the two missing quantities from the first usable pair, current
// preferred; a quantity is given when it is not equal to 0.
OhmValues solve_ohm(const OhmValues& given);

struct OhmState {
    std::string power;
    std::string current;
    std::string resistance;
    std::string voltage;
    std::string power_out = "0 Watts(W)";
    std::string current_out = "0 Amps(A)";
    std::string resistance_out = "0 Ohms(\u03A9)";
    std::string voltage_out = "0 Volts(V)";

    void recalculate();
    bool operator==(const OhmState&) const = default;
};

using OhmCalculator = Calculator<OhmValues, OhmValues, OhmState>;

inline constexpr OhmCalculator::Input kOhmInputs[] = {
    {.name = "power", .meaning = "power, watts", .number = &OhmValues::power, .caption = "Power (W)",
     .box = &OhmState::power},
    {.name = "current", .meaning = "current, amperes", .number = &OhmValues::current, .caption = "Current (A)",
     .box = &OhmState::current},
    {.name = "resistance", .meaning = "resistance, ohms", .number = &OhmValues::resistance,
     .caption = "Resistance (\u03A9)", .box = &OhmState::resistance},
    {.name = "voltage", .meaning = "voltage, volts", .number = &OhmValues::voltage, .caption = "Voltage (V)",
     .box = &OhmState::voltage},
};

inline constexpr OhmCalculator::Result kOhmResults[] = {
    {.name = "power", .format = Format::Eng, .unit = kWatts, .meaning = "power, such as \"16 Watts(W)\"",
     .number = &OhmValues::power, .shown = &OhmState::power_out},
    {.name = "current", .format = Format::Eng, .unit = kAmps, .meaning = "current, such as \"2 Amps(A)\"",
     .number = &OhmValues::current, .shown = &OhmState::current_out},
    {.name = "resistance", .format = Format::Eng, .unit = kOhms,
     .meaning = "resistance, such as \"4 Ohms(\u03A9)\"", .number = &OhmValues::resistance,
     .shown = &OhmState::resistance_out},
    {.name = "voltage", .format = Format::Eng, .unit = kVolts, .meaning = "voltage, such as \"8 Volts(V)\"",
     .number = &OhmValues::voltage, .shown = &OhmState::voltage_out},
};

inline constexpr OhmCalculator::Item kOhmCard[] = {
    block(&OhmState::power, &OhmState::power_out),
    block(&OhmState::current, &OhmState::current_out),
    block(&OhmState::resistance, &OhmState::resistance_out),
    block(&OhmState::voltage, &OhmState::voltage_out),
};

inline constexpr OhmCalculator::Note kOhmNotes[] = {
    {.applies = [](const OhmValues& given, const OhmValues&) { return ohm_given_count(given) < 2; },
     .text = "give two of the four values: with fewer nothing is solved, and the results are the values given or 0"},
    // Asked first how many were given, which needs no call.
    {.applies = [](const OhmValues& given, const OhmValues& solved) {
         return ohm_given_count(given) > 2 && ohm_replaced_a_given_value(given, solved);
     },
     .text = "more than two values given and they disagree: solved from the first two given in the order "
             "current, resistance, voltage, power, and the others replaced"},
};

inline constexpr OhmCalculator kOhm{
    .name = "ohm",
    .description = "Ohm's Law & Watts Law \u2014 enter any 2 of 4 values to solve for the other 2. Applies to "
                   "circuit design, audio impedance matching, MOSFET PSU design, and LED driver sizing.",
    .inputs = kOhmInputs,
    .results = kOhmResults,
    .compute = solve_ohm,
    .accepts = ohm_signs_ok,
    .refusal = "power and resistance must be non-negative",
    .card = {.key = "ohm",
             .title = "Ohm's Law & Watts Law",
             .description = "Enter any 2 of 4 values to solve for the remaining 2. Applies to circuit design, audio "
                            "impedance matching, MOSFET PSU design, and LED driver sizing.",
             .column = Column::Left,
             .items = kOhmCard},
    .notes = kOhmNotes,
};
static_assert(described_well<kOhm>);

}  // namespace tessivo
