#pragma once
#include <string>
#include <string_view>

#include "calc/formats.hpp"

namespace tessivo {

struct OhmValues {
    double power = 0;
    double current = 0;
    double resistance = 0;
    double voltage = 0;
};

// False when power or resistance is below zero (negative zero and NaN pass).
bool ohm_signs_ok(double power, double resistance);

// Why a negative power or resistance is refused, in both front ends.
inline constexpr std::string_view kOhmSignRefusal = "power and resistance must be non-negative";

// Completes the two missing quantities from the first usable pair, current
// preferred; a quantity is given when it is not equal to 0.
OhmValues solve_ohm(OhmValues given);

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

}  // namespace tessivo
