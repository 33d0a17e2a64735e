#include "calc/margin.hpp"

namespace tessivo {

Margin margin_markup(const MarginInputs& in) {
    const double profit = in.sell - in.cost;
    // Ordered comparisons: negative zero takes the guard, NaN divides.
    const double margin = in.sell == 0 ? 0.0 : profit / in.sell * 100;
    const double markup = in.cost == 0 ? 0.0 : profit / in.cost * 100;
    return {.profit = profit, .margin = margin, .markup = markup};
}

void MarginState::recalculate() { tessivo::recalculate(kMargin, *this); }

}  // namespace tessivo
