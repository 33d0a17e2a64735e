#include "calc/roi.hpp"

namespace tessivo {

Roi return_on_investment(const RoiInputs& in) {
    const double profit = in.revenue - in.investment;
    // Quotient first, then the percentage; negative zero takes the guard.
    const double roi = in.investment == 0 ? 0.0 : profit / in.investment * 100;
    return {.profit = profit, .roi = roi};
}

void RoiState::recalculate() { tessivo::recalculate(kRoi, *this); }

}  // namespace tessivo
