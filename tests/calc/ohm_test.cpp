#include "calc/ohm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tessivo {
namespace {

struct OhmCase {
    std::string power, current, resistance, voltage;
    std::string power_out, current_out, resistance_out, voltage_out;
};

const char* const kZeroW = "0 Watts(W)";
const char* const kZeroA = "0 Amps(A)";
const char* const kZeroR = "0 Ohms(\u03A9)";
const char* const kZeroV = "0 Volts(V)";

TEST(OhmState, SolvesByRuleOrder) {
    const std::vector<OhmCase> cases = {
        {"", "2", "4", "", "16 Watts(W)", "2 Amps(A)", "4 Ohms(Ω)", "8 Volts(V)"},
        {"", "", "6", "12", "24 Watts(W)", "2 Amps(A)", "6 Ohms(Ω)", "12 Volts(V)"},
        {"100", "", "", "230", "100 Watts(W)", "0.43478 Amps(A)", "529 Ohms(Ω)", "230 Volts(V)"},
        {"60", "", "240", "", "60 Watts(W)", "0.5 Amps(A)", "240 Ohms(Ω)", "120 Volts(V)"},
        {"10", "2", "", "", "10 Watts(W)", "2 Amps(A)", "2.5 Ohms(Ω)", "5 Volts(V)"},
        {"", "2", "", "10", "20 Watts(W)", "2 Amps(A)", "5 Ohms(Ω)", "10 Volts(V)"},
        {"", "2", "4", "100", "16 Watts(W)", "2 Amps(A)", "4 Ohms(Ω)", "8 Volts(V)"},
        {"50", "2", "", "5", "10 Watts(W)", "2 Amps(A)", "2.5 Ohms(Ω)", "5 Volts(V)"},
        {"0", "", "4", "8", "16 Watts(W)", "2 Amps(A)", "4 Ohms(Ω)", "8 Volts(V)"},
        {"", "abc", "4", "8", "16 Watts(W)", "2 Amps(A)", "4 Ohms(Ω)", "8 Volts(V)"},
        {"", "", "", "5", kZeroW, kZeroA, kZeroR, "5 Volts(V)"},
        {"", "3", "", "", kZeroW, "3 Amps(A)", kZeroR, kZeroV},
        {"-5", "2", "4", "", kZeroW, kZeroA, kZeroR, kZeroV},
        {"", "2", "-1", "", kZeroW, kZeroA, kZeroR, kZeroV},
        {"", "-2", "4", "", "16 Watts(W)", "-2 Amps(A)", "4 Ohms(Ω)", "-8 Volts(V)"},
        {"", "", "6", "-12", "24 Watts(W)", "-2 Amps(A)", "6 Ohms(Ω)", "-12 Volts(V)"},
        {"", "0.1", "0.1", "", "0.001 Watts(W)", "0.1 Amps(A)", "0.1 Ohms(Ω)", "0.01 Volts(V)"},
        {"", "0.001", "0.001", "", kZeroW, "0.001 Amps(A)", "0.001 Ohms(Ω)", kZeroV},
        {"nan", "", "4", "", "NaN Watts(W)", kZeroA, "4 Ohms(Ω)", kZeroV},
        {"", "inf", "4", "", "inf Watts(W)", "inf Amps(A)", "4 Ohms(Ω)", "inf Volts(V)"},
        {"", "", "", "", kZeroW, kZeroA, kZeroR, kZeroV},
        // Negative zero passes the sign check and is not given.
        {"-0", "", "-0", "", kZeroW, kZeroA, kZeroR, kZeroV},
        {"-0", "2", "", "6", "12 Watts(W)", "2 Amps(A)", "3 Ohms(Ω)", "6 Volts(V)"},
        // A sign check failure wins over every rule, whatever the others hold.
        {"-1e-300", "2", "", "6", kZeroW, kZeroA, kZeroR, kZeroV},
        {"-inf", "", "", "", kZeroW, kZeroA, kZeroR, kZeroV},
        // NaN passes the sign check and is given.
        {"", "", "nan", "", kZeroW, kZeroA, "NaN Ohms(Ω)", kZeroV},
        {"", "2", "nan", "", "NaN Watts(W)", "2 Amps(A)", "NaN Ohms(Ω)", "NaN Volts(V)"},
        // Rule 5: an infinite quotient over infinity is NaN and its root reads 0.
        {"inf", "", "inf", "", "inf Watts(W)", kZeroA, "inf Ohms(Ω)", "inf Volts(V)"},
        // A single given quantity stays as parsed.
        {"10", "", "", "", "10 Watts(W)", kZeroA, kZeroR, kZeroV},
        {"-0", "", "", "-3", kZeroW, kZeroA, kZeroR, "-3 Volts(V)"},
        // Rule 6: R = V × V ÷ P.
        {"9", "", "", "-3", "9 Watts(W)", "-3 Amps(A)", "1 Ohms(Ω)", "-3 Volts(V)"},
        // Rule 3, then rule 4 with a typed power replaced.
        {"12", "-3", "", "", "12 Watts(W)", "-3 Amps(A)", "1.33333 Ohms(Ω)", "-4 Volts(V)"},
        {"999", "", "2", "-8", "32 Watts(W)", "-4 Amps(A)", "2 Ohms(Ω)", "-8 Volts(V)"},
    };
    for (const auto& c : cases) {
        OhmState state;
        state.power = c.power;
        state.current = c.current;
        state.resistance = c.resistance;
        state.voltage = c.voltage;
        state.recalculate();
        const std::string row = c.power + " | " + c.current + " | " + c.resistance + " | " + c.voltage;
        EXPECT_EQ(c.power_out, state.power_out) << row;
        EXPECT_EQ(c.current_out, state.current_out) << row;
        EXPECT_EQ(c.resistance_out, state.resistance_out) << row;
        EXPECT_EQ(c.voltage_out, state.voltage_out) << row;
        EXPECT_EQ(c.power, state.power);
        EXPECT_EQ(c.voltage, state.voltage);
    }
}

TEST(OhmState, StartTextsEqualEmptyRecalculation) {
    OhmState state;
    const OhmState at_start = state;
    state.recalculate();
    EXPECT_EQ(at_start, state);
}

TEST(OhmState, RecalculateOverwritesStaleResults) {
    OhmState state{"", "2", "4", ""};
    state.recalculate();
    ASSERT_EQ("16 Watts(W)", state.power_out);
    const std::string negative = "-4";
    state.resistance = negative;
    state.recalculate();
    EXPECT_EQ(kZeroW, state.power_out);
    EXPECT_EQ(kZeroA, state.current_out);
    EXPECT_EQ(kZeroV, state.voltage_out);
}

TEST(SolveOhm, RulePrecedenceAndRootGuard) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rule 5 with NaN in the root: both roots read 0, not NaN.
    OhmValues v = solve_ohm({nan, 0, 4, 0});
    EXPECT_TRUE(std::isnan(v.power));
    EXPECT_EQ(0, v.current);
    EXPECT_EQ(0, v.voltage);
    EXPECT_EQ(4, v.resistance);
    // All four given: current with resistance wins.
    v = solve_ohm({1, 2, 3, 4});
    EXPECT_EQ(12, v.power);
    EXPECT_EQ(6, v.voltage);
    // Rule 4 divides the voltage first, then multiplies by the new current.
    v = solve_ohm({0, 0, 3, 1});
    EXPECT_EQ(1.0 / 3, v.current);
    EXPECT_EQ(1 * (1.0 / 3), v.power);
    // None applies: the values come back untouched.
    v = solve_ohm({0, -0.0, 0, 7});
    EXPECT_TRUE(std::signbit(v.current));
    EXPECT_EQ(7, v.voltage);
}

TEST(OhmSignsOk, RefusesOnlyNegativePowerOrResistance) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(ohm_signs_ok(0, 0));
    EXPECT_TRUE(ohm_signs_ok(-0.0, -0.0));
    EXPECT_TRUE(ohm_signs_ok(nan, nan));
    EXPECT_TRUE(ohm_signs_ok(5, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(ohm_signs_ok(-1, 1));
    EXPECT_FALSE(ohm_signs_ok(1, -1e-320));
    EXPECT_FALSE(ohm_signs_ok(nan, -std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace tessivo
