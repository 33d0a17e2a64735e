#include "calc/break_even.hpp"
#include "calc/margin.hpp"
#include "calc/roi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tessivo {
namespace {

TEST(BeState, Table) {
    struct Case {
        std::string fixed, price, variable, units, revenue;
    };
    const std::vector<Case> cases = {
        {"1000", "25", "15", "100", "$2500.00"},
        {"1000", "30", "17", "76.92308", "$2307.69"},
        {"1000", "30", "", "33.33333", "$1000.00"},
        {"5000", "49.99", "12.5", "133.3689", "$6667.11"},
        {"1000", "20", "20", "0", "$0.00"},
        {"1000", "10", "15", "-200", "$-2000.00"},
        {"", "30", "17", "0", "$0.00"},
        {"500", "", "", "0", "$0.00"},
        // Negative zero contribution takes the guard; the revenue keeps its sign.
        {"500", "-0", "0", "0", "$-0.00"},
        {"500", "nan", "", "NaN", "$NaN"},
        {"1e308", "1e-308", "", "inf", "$inf"},
        {"1", "inf", "", "0", "$NaN"},
    };
    for (const auto& c : cases) {
        BeState state{c.fixed, c.price, c.variable};
        state.recalculate();
        EXPECT_EQ(c.units, state.units) << c.fixed << " | " << c.price << " | " << c.variable;
        EXPECT_EQ(c.revenue, state.revenue) << c.fixed << " | " << c.price << " | " << c.variable;
    }
}

TEST(RoiState, Table) {
    struct Case {
        std::string investment, revenue, profit, roi;
    };
    const std::vector<Case> cases = {
        {"1000", "1500", "500", "50 %"},
        {"1200", "1500", "300", "25 %"},
        {"7", "10", "3", "42.85714 %"},
        {"3000", "1000", "-2000", "-66.66667 %"},
        {"0", "100", "100", "0 %"},
        {"", "", "0", "0 %"},
        {"-0", "5", "5", "0 %"},
        {"nan", "5", "NaN", "NaN %"},
        {"-4", "2", "6", "-150 %"},
    };
    for (const auto& c : cases) {
        RoiState state{c.investment, c.revenue};
        state.recalculate();
        EXPECT_EQ(c.profit, state.profit) << c.investment << " | " << c.revenue;
        EXPECT_EQ(c.roi, state.roi) << c.investment << " | " << c.revenue;
    }
}

TEST(MarginState, Table) {
    struct Case {
        std::string cost, sell, profit, margin, markup;
    };
    const std::vector<Case> cases = {
        {"60", "100", "40", "40 %", "66.66667 %"},
        {"3", "7", "4", "57.14286 %", "133.33333 %"},
        {"19.99", "29.99", "10", "33.34445 %", "50.02501 %"},
        {"100", "80", "-20", "-25 %", "-20 %"},
        {"0", "50", "50", "100 %", "0 %"},
        {"50", "0", "-50", "0 %", "-100 %"},
        {"10", "10", "0", "0 %", "0 %"},
        {"", "", "0", "0 %", "0 %"},
        {"-0", "-0", "0", "0 %", "0 %"},
        {"nan", "2", "NaN", "NaN %", "NaN %"},
        {"1", "inf", "inf", "NaN %", "inf %"},
    };
    for (const auto& c : cases) {
        MarginState state{c.cost, c.sell};
        state.recalculate();
        EXPECT_EQ(c.profit, state.profit) << c.cost << " | " << c.sell;
        EXPECT_EQ(c.margin, state.margin) << c.cost << " | " << c.sell;
        EXPECT_EQ(c.markup, state.markup) << c.cost << " | " << c.sell;
    }
}

TEST(BusinessStates, StartTextsEqualEmptyRecalculation) {
    BeState be;
    const BeState be_start = be;
    be.recalculate();
    EXPECT_EQ(be_start, be);
    RoiState roi;
    const RoiState roi_start = roi;
    roi.recalculate();
    EXPECT_EQ(roi_start, roi);
    MarginState margin;
    const MarginState margin_start = margin;
    margin.recalculate();
    EXPECT_EQ(margin_start, margin);
}

TEST(BusinessFormulas, EvaluateInTheWrittenOrder) {
    // Quotient first, then times 100: 1 ÷ 3 × 100, not 100 ÷ 3.
    EXPECT_EQ((4.0 - 3.0) / 3.0 * 100, return_on_investment({.investment = 3, .revenue = 4}).roi);
    EXPECT_EQ((0.3 - 0.1) / 0.3 * 100, margin_markup({.cost = 0.1, .sell = 0.3}).margin);
    EXPECT_EQ((0.3 - 0.1) / 0.1 * 100, margin_markup({.cost = 0.1, .sell = 0.3}).markup);
    const BreakEven be = break_even({.fixed = 0.7, .price = 0.3, .variable = 0.1});
    EXPECT_EQ(0.7 / (0.3 - 0.1), be.units);
    EXPECT_EQ(0.3 * (0.7 / (0.3 - 0.1)), be.revenue);
    EXPECT_EQ(0, break_even({.fixed = 1, .price = 5, .variable = 5}).units);
    EXPECT_TRUE(std::isnan(break_even({.fixed = 1, .price = std::numeric_limits<double>::quiet_NaN(), .variable = 0}).units));
}

}  // namespace
}  // namespace tessivo
