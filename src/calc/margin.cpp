#include "calc/margin.hpp"

#include "calc/formats.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

Margin margin_markup(double cost, double sell) {
    const double profit = sell - cost;
    // Ordered comparisons: negative zero takes the guard, NaN divides.
    const double margin = sell == 0 ? 0.0 : profit / sell * 100;
    const double markup = cost == 0 ? 0.0 : profit / cost * 100;
    return {profit, margin, markup};
}

void MarginState::recalculate() {
    const Margin result = margin_markup(parse_num(cost, 0), parse_num(sell, 0));
    profit = fmt_num(result.profit);
    margin = fmt_pct(result.margin);
    markup = fmt_pct(result.markup);
}

}  // namespace tessivo
