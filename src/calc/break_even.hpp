#pragma once
#include <string>

namespace tessivo {

struct BreakEven {
    double units = 0;
    double revenue = 0;
};

// Units to cover the fixed costs and the revenue at that point; 0 units when
// price and variable cost are equal.
BreakEven break_even(double fixed, double price, double variable);

struct BeState {
    std::string fixed;
    std::string price;
    std::string variable;
    std::string units = "0";
    std::string revenue = "$0.00";

    void recalculate();
    bool operator==(const BeState&) const = default;
};

}  // namespace tessivo
