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

OhmValues solve_ohm(const OhmValues& known) {
    OhmValues v = known;
    const bool p = given(v.power);
    const bool i = given(v.current);
    const bool r = given(v.resistance);
    const bool u = given(v.voltage);
    if (i && r) {
        v.power = v.current * v.current * v.resistance;
        v.voltage = v.current * v.resistance;
    } else if (i && u) {
        v.power = v.current * v.voltage;
        v.resistance = v.voltage / v.current;
    } else if (i && p) {
        v.voltage = v.power / v.current;
        v.resistance = v.voltage / v.current;
    } else if (!i && r && u) {
        v.current = v.voltage / v.resistance;
        v.power = v.voltage * v.current;
    } else if (!i && r && p) {
        v.current = root_of_nonnegative(v.power / v.resistance);
        v.voltage = root_of_nonnegative(v.power * v.resistance);
    } else if (!i && !r && p && u) {
        v.current = v.power / v.voltage;
        v.resistance = v.voltage * v.voltage / v.power;
    }
    return v;
}

void OhmState::recalculate() { tessivo::recalculate(kOhm, *this); }

}  // namespace tessivo
