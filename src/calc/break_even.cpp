#include "calc/break_even.hpp"

#include "calc/formats.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

BreakEven break_even(double fixed, double price, double variable) {
    const double contribution = price - variable;
    // Ordered comparison: negative zero takes the guard, NaN divides.
    const double units = contribution == 0 ? 0.0 : fixed / contribution;
    return {units, price * units};
}

void BeState::recalculate() {
    const BreakEven result = break_even(parse_num(fixed, 0), parse_num(price, 0),
                                        parse_num(variable, 0));
    units = fmt_num(result.units);
    revenue = fmt_money(result.revenue);
}

}  // namespace tessivo
