#pragma once
#include <string>

#include "calc/calculator.hpp"

namespace tessivo {

struct RoiInputs {
    double investment = 0;
    double revenue = 0;
};

struct Roi {
    double profit = 0;
    double roi = 0;  // percent
};

Roi return_on_investment(const RoiInputs& in);

struct RoiState {
    std::string investment;
    std::string revenue;
    std::string profit = "0";
    std::string roi = "0 %";

    void recalculate();
    bool operator==(const RoiState&) const = default;
};

using RoiCalculator = Calculator<RoiInputs, Roi, RoiState>;

inline constexpr RoiCalculator::Input kRoiInputs[] = {
    {.name = "investment", .meaning = "amount invested, dollars", .number = &RoiInputs::investment,
     .caption = "Investment ($)", .box = &RoiState::investment},
    {.name = "revenue", .meaning = "amount returned, dollars", .number = &RoiInputs::revenue,
     .caption = "Revenue ($)", .box = &RoiState::revenue},
};

inline constexpr RoiCalculator::Result kRoiResults[] = {
    {.name = "profit", .format = Format::Num, .meaning = "amount returned minus amount invested, dollars",
     .number = &Roi::profit, .shown = &RoiState::profit},
    {.name = "roi", .format = Format::Pct, .meaning = "profit as a percentage of the investment, such as \"50 %\"",
     .number = &Roi::roi, .shown = &RoiState::roi},
};

inline constexpr RoiCalculator::Item kRoiCard[] = {
    block(&RoiState::investment, &RoiState::profit),
    block(&RoiState::revenue, &RoiState::roi),
};

inline constexpr RoiCalculator::Note kRoiNotes[] = {
    {.applies = [](const RoiInputs& in, const Roi&) { return in.investment == 0; },
     .text = "investment is 0: ROI has no value, shown as 0 %"},
};

inline constexpr RoiCalculator kRoi{
    .name = "roi",
    .description = "Return on Investment \u2014 measure profitability of ad spend, marketing campaigns, and capital "
                   "expenditures.",
    .inputs = kRoiInputs,
    .results = kRoiResults,
    .compute = return_on_investment,
    .card = {.key = "roi",
             .title = "Return on Investment (ROI)",
             .description = "Measure profitability of ad spend, marketing campaigns, and capital expenditures.",
             .column = Column::Right,
             .items = kRoiCard},
    .notes = kRoiNotes,
};
static_assert(described_well<kRoi>);

}  // namespace tessivo
