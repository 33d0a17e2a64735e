#pragma once
#include <string>

namespace tessivo {

struct Margin {
    double profit = 0;
    double margin = 0;  // percent of the selling price
    double markup = 0;  // percent of the cost price
};

Margin margin_markup(double cost, double sell);

struct MarginState {
    std::string cost;
    std::string sell;
    std::string profit = "0";
    std::string margin = "0 %";
    std::string markup = "0 %";

    void recalculate();
    bool operator==(const MarginState&) const = default;
};

}  // namespace tessivo
