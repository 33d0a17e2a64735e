#include "calc/ohm.hpp"

#include <cmath>

namespace tessivo {
namespace {

// Not equal to 0: zero and negative zero are missing, NaN and infinities count.
bool given(double value) { return value != 0; }

// Square root of the larger of `value` and 0, a NaN counting as 0.
double root_of_nonnegative(double value) { return std::sqrt(value > 0 ? value : 0.0); }

}  // namespace

bool ohm_signs_ok(double power, double resistance) { return !(power < 0 || resistance < 0); }
bool ohm_signs_ok(const OhmValues& given) { return ohm_signs_ok(given.power, given.resistance); }

bool ohm_replaced_a_given_value(const OhmValues& known, const OhmValues& solved) {
    if (ohm_given_count(known) <= 2) return false;
    // Compared as shown: a value that differs only below the fifth decimal agrees.
    const auto replaced = [](double before, double after) { return given(before) && trim_f(before) != trim_f(after); };
    return replaced(known.power, solved.power) || replaced(known.current, solved.current) ||
           replaced(known.resistance, solved.resistance) || replaced(known.voltage, solved.voltage);
}

OhmValues solve_ohm(const OhmValues& known) {
    // Four doubles rather than a copy of `known`, which the daemon's reply
    // then kept in memory.
    double power = known.power;
    double current = known.current;
    double resistance = known.resistance;
    double voltage = known.voltage;
    const bool p = given(power);
    const bool i = given(current);
    const bool r = given(resistance);
    const bool u = given(voltage);
    if (i && r) {
        power = current * current * resistance;
        voltage = current * resistance;
    } else if (i && u) {
        power = current * voltage;
        resistance = voltage / current;
    } else if (i && p) {
        voltage = power / current;
        resistance = voltage / current;
    } else if (!i && r && u) {
        current = voltage / resistance;
        power = voltage * current;
    } else if (!i && r && p) {
        current = root_of_nonnegative(power / resistance);
        voltage = root_of_nonnegative(power * resistance);
    } else if (!i && !r && p && u) {
        current = power / voltage;
        resistance = voltage * voltage / power;
    }
    return {.power = power, .current = current, .resistance = resistance, .voltage = voltage};
}

void OhmState::recalculate() { tessivo::recalculate(kOhm, *this); }

}  // namespace tessivo
