#pragma once
#include <string>

namespace tessivo {

struct Roi {
    double profit = 0;
    double roi = 0;  // percent
};

Roi return_on_investment(double investment, double revenue);

struct RoiState {
    std::string investment;
    std::string revenue;
    std::string profit = "0";
    std::string roi = "0 %";

    void recalculate();
    bool operator==(const RoiState&) const = default;
};

}  // namespace tessivo
