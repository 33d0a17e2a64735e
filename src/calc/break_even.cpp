#include "calc/break_even.hpp"

namespace tessivo {

BreakEven break_even(const BreakEvenInputs& in) {
    const double contribution = in.price - in.variable;
    // Ordered comparison: negative zero takes the guard, NaN divides.
    const double units = contribution == 0 ? 0.0 : in.fixed / contribution;
    return {.units = units, .revenue = in.price * units};
}

void BeState::recalculate() { tessivo::recalculate(kBreakEven, *this); }

}  // namespace tessivo
