#pragma once
#include <string>

#include "calc/calculator.hpp"

namespace tessivo {

struct BreakEvenInputs {
    double fixed = 0;
    double price = 0;     // per unit
    double variable = 0;  // cost per unit
};

struct BreakEven {
    double units = 0;
    double revenue = 0;
};

// Units to cover the fixed costs and the revenue at that point; 0 units when
// price and variable cost are equal.
BreakEven break_even(const BreakEvenInputs& in);

struct BeState {
    std::string fixed;
    std::string price;
    std::string variable;
    std::string units = "0";
    std::string revenue = "$0.00";

    void recalculate();
    bool operator==(const BeState&) const = default;
};

using BreakEvenCalculator = Calculator<BreakEvenInputs, BreakEven, BeState>;

inline constexpr BreakEvenCalculator::Input kBreakEvenInputs[] = {
    {.name = "fixed", .meaning = "fixed costs, dollars", .number = &BreakEvenInputs::fixed,
     .caption = "Fixed Costs ($)", .box = &BeState::fixed},
    {.name = "price", .meaning = "price per unit, dollars", .number = &BreakEvenInputs::price,
     .caption = "Price per Unit ($)", .box = &BeState::price},
    {.name = "variable", .meaning = "variable cost per unit, dollars", .number = &BreakEvenInputs::variable,
     .caption = "Variable Cost / Unit ($)", .box = &BeState::variable},
};

inline constexpr BreakEvenCalculator::Result kBreakEvenResults[] = {
    {.name = "units", .format = Format::Num, .meaning = "units to sell to cover the fixed costs",
     .number = &BreakEven::units, .shown = &BeState::units},
    {.name = "revenue", .format = Format::Money, .meaning = "revenue at the break-even point, such as \"$2500.00\"",
     .number = &BreakEven::revenue, .shown = &BeState::revenue},
};

inline constexpr BreakEvenCalculator::Item kBreakEvenCard[] = {
    block(&BeState::fixed, &BeState::units),
    block(&BeState::price, &BeState::revenue),
    // Nothing to show beside this box; it keeps its width all the same.
    block(&BeState::variable),
};

inline constexpr BreakEvenCalculator::Note kBreakEvenNotes[] = {
    // With no fixed costs, selling nothing already breaks even.
    {.applies = [](const BreakEvenInputs& in, const BreakEven&) { return in.price <= in.variable && in.fixed != 0; },
     .text = "price does not exceed the variable cost: break-even is never reached"},
};

inline constexpr BreakEvenCalculator kBreakEven{
    .name = "break_even",
    .description = "Break-Even Analysis \u2014 how many units must you sell to cover all fixed and variable costs?",
    .inputs = kBreakEvenInputs,
    .results = kBreakEvenResults,
    .compute = break_even,
    .card = {.key = "be",
             .title = "Break-Even Analysis",
             .description = "How many units must you sell to cover all fixed and variable costs?",
             .column = Column::Right,
             .items = kBreakEvenCard},
    .notes = kBreakEvenNotes,
};
static_assert(described_well<kBreakEven>);

}  // namespace tessivo
