#include "calc/electricity.hpp"
#include "calc/token_cost.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessivo {
namespace {

TEST(ElecState, Table) {
    struct Case {
        std::string watts, hours, days, rate;
        std::string daily_kwh, monthly_kwh, monthly_cost, yearly_cost;
    };
    const std::vector<Case> cases = {
        {"1500", "8", "", "0.12", "12 kWh", "360 kWh", "$43.20", "$518.40"},
        {"350", "24", "30", "0.15", "8.4 kWh", "252 kWh", "$37.80", "$453.60"},
        {"350", "24", "abc", "0.15", "8.4 kWh", "252 kWh", "$37.80", "$453.60"},
        {"350", "24", "0", "0.15", "8.4 kWh", "0 kWh", "$0.00", "$0.00"},
        {"60", "5", "31", "0.3", "0.3 kWh", "9.3 kWh", "$2.79", "$33.48"},
        {"0.5", "1", "1", "1", "0.0005 kWh", "0.0005 kWh", "$0.00", "$0.01"},
        {"100", "", "", "0.2", "0 kWh", "0 kWh", "$0.00", "$0.00"},
        {"", "", "", "", "0 kWh", "0 kWh", "$0.00", "$0.00"},
        // No range checks; a parsed days text is used unchanged.
        {"-100", "25", "-0", "-1", "-2.5 kWh", "0 kWh", "$-0.00", "$-0.00"},
        {"1e308", "10", "", "1", "inf kWh", "inf kWh", "$inf", "$inf"},
        {"nan", "1", "1", "1", "NaN kWh", "NaN kWh", "$NaN", "$NaN"},
        {"1000", "1", " 2\u3000", "1", "1 kWh", "2 kWh", "$2.00", "$24.00"},
    };
    for (const auto& c : cases) {
        ElecState state{c.watts, c.hours, c.days, c.rate};
        state.recalculate();
        const std::string row = c.watts + " | " + c.hours + " | " + c.days + " | " + c.rate;
        EXPECT_EQ(c.daily_kwh, state.daily_kwh) << row;
        EXPECT_EQ(c.monthly_kwh, state.monthly_kwh) << row;
        EXPECT_EQ(c.monthly_cost, state.monthly_cost) << row;
        EXPECT_EQ(c.yearly_cost, state.yearly_cost) << row;
    }
}

TEST(ElectricityCost, EvaluatesInTheWrittenOrder) {
    const Electricity e = electricity_cost({.watts = 0.1, .hours = 0.7, .days = 3.3, .rate = 0.3});
    EXPECT_EQ(0.1 * 0.7 / 1000, e.daily_kwh);
    EXPECT_EQ(0.1 * 0.7 / 1000 * 3.3, e.monthly_kwh);
    EXPECT_EQ(0.1 * 0.7 / 1000 * 3.3 * 0.3, e.monthly_cost);
    EXPECT_EQ(0.1 * 0.7 / 1000 * 3.3 * 0.3 * 12, e.yearly_cost);
}

TEST(TokenState, Table) {
    struct Case {
        std::uint8_t model;
        std::string input_tokens, output_tokens;
        std::string input_cost, output_cost, total_cost;
    };
    const std::vector<Case> cases = {
        {0, "1000000", "500000", "$2.50", "$5.00", "$7.50"},
        {1, "250000", "100000", "$7.50", "$6.00", "$13.50"},
        {3, "12345", "6789", "$0.04", "$0.10", "$0.14"},
        {4, "1e6", "1e6", "$15.00", "$75.00", "$90.00"},
        {5, "1000", "", "$0.00", "$0.00", "$0.00"},
        {0, "-1000000", "", "$-2.50", "$0.00", "$-2.50"},
        {1, "1,000", "2000", "$0.00", "$0.12", "$0.12"},
        {2, "", "", "$0.00", "$0.00", "$0.00"},
        // The total sums the unrounded costs: 0.0045 + 0.0045 shows as a cent.
        {2, "9000", "3000", "$0.00", "$0.00", "$0.01"},
        {5, "inf", "nan", "$inf", "$NaN", "$NaN"},
        {3, "1e400", "-1e400", "$inf", "$-inf", "$NaN"},
    };
    for (const auto& c : cases) {
        TokenState state{c.input_tokens, c.output_tokens};
        state.model = c.model;
        state.recalculate();
        const std::string row = std::to_string(c.model) + " | " + c.input_tokens + " | " + c.output_tokens;
        EXPECT_EQ(c.input_cost, state.input_cost) << row;
        EXPECT_EQ(c.output_cost, state.output_cost) << row;
        EXPECT_EQ(c.total_cost, state.total_cost) << row;
        EXPECT_EQ(c.model, state.model);
    }
}

TEST(TokenCost, DividesTheCountsThenMultipliesByThePrice) {
    const TokenCost cost = token_cost({.model = 3, .input_tokens = 12345, .output_tokens = 6789});
    EXPECT_EQ(cost.model, "Claude 3.5 Sonnet");
    EXPECT_EQ(12345.0 / 1000000 * 3, cost.input_cost);
    EXPECT_EQ(6789.0 / 1000000 * 15, cost.output_cost);
    EXPECT_EQ(12345.0 / 1000000 * 3 + 6789.0 / 1000000 * 15, cost.total_cost);
}

TEST(RunningCostStates, StartTextsEqualEmptyRecalculation) {
    ElecState elec;
    const ElecState elec_start = elec;
    elec.recalculate();
    EXPECT_EQ(elec_start, elec);
    for (std::uint8_t model = 0; model < 6; ++model) {
        TokenState token;
        token.model = model;
        const TokenState token_start = token;
        token.recalculate();
        EXPECT_EQ(token_start, token);
    }
}

}  // namespace
}  // namespace tessivo
