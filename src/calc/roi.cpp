#include "calc/roi.hpp"

#include "calc/formats.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

Roi return_on_investment(double investment, double revenue) {
    const double profit = revenue - investment;
    // Quotient first, then the percentage; negative zero takes the guard.
    const double roi = investment == 0 ? 0.0 : profit / investment * 100;
    return {profit, roi};
}

void RoiState::recalculate() {
    const Roi result = return_on_investment(parse_num(investment, 0), parse_num(revenue, 0));
    profit = fmt_num(result.profit);
    roi = fmt_pct(result.roi);
}

}  // namespace tessivo
