#pragma once
#include <string>

#include "calc/calculator.hpp"

namespace tessivo {

struct MarginInputs {
    double cost = 0;
    double sell = 0;
};

struct Margin {
    double profit = 0;
    double margin = 0;  // percent of the selling price
    double markup = 0;  // percent of the cost price
};

Margin margin_markup(const MarginInputs& in);

struct MarginState {
    std::string cost;
    std::string sell;
    std::string profit = "0";
    std::string margin = "0 %";
    std::string markup = "0 %";

    void recalculate();
    bool operator==(const MarginState&) const = default;
};

using MarginCalculator = Calculator<MarginInputs, Margin, MarginState>;

inline constexpr MarginCalculator::Input kMarginInputs[] = {
    {.name = "cost", .meaning = "cost price, dollars", .number = &MarginInputs::cost, .caption = "Cost Price ($)",
     .box = &MarginState::cost},
    {.name = "sell", .meaning = "selling price, dollars", .number = &MarginInputs::sell,
     .caption = "Selling Price ($)", .box = &MarginState::sell},
};

inline constexpr MarginCalculator::Result kMarginResults[] = {
    {.name = "profit", .format = Format::Num, .meaning = "selling price minus cost, dollars",
     .number = &Margin::profit, .shown = &MarginState::profit},
    {.name = "margin", .format = Format::Pct,
     .meaning = "profit as a percentage of the selling price, such as \"40 %\"", .number = &Margin::margin,
     .shown = &MarginState::margin},
    {.name = "markup", .format = Format::Pct, .meaning = "profit as a percentage of the cost, such as \"66.66667 %\"",
     .number = &Margin::markup, .shown = &MarginState::markup},
};

inline constexpr MarginCalculator::Item kMarginCard[] = {
    block(&MarginState::cost, &MarginState::profit),
    block(&MarginState::sell, &MarginState::margin),
    output_row("Markup", &MarginState::markup),
};

inline constexpr MarginCalculator::Note kMarginNotes[] = {
    {.applies = [](const MarginInputs& in, const Margin&) { return in.sell == 0; },
     .text = "selling price is 0: margin has no value, shown as 0 %"},
    {.applies = [](const MarginInputs& in, const Margin&) { return in.cost == 0; },
     .text = "cost is 0: markup has no value, shown as 0 %"},
};

inline constexpr MarginCalculator kMargin{
    .name = "margin",
    .description = "Margin & Markup \u2014 calculate profit, margin %, and markup % from cost and selling price.",
    .inputs = kMarginInputs,
    .results = kMarginResults,
    .compute = margin_markup,
    .card = {.key = "margin",
             .title = "Margin & Markup",
             .description = "Ecommerce pricing: calculate profit, margin %, and markup % from cost and selling price.",
             .column = Column::Right,
             .items = kMarginCard},
    .notes = kMarginNotes,
};
static_assert(described_well<kMargin>);

}  // namespace tessivo
