#pragma once
#include <string_view>

// What each calculator calls its results: the daemon's reply members, and the
// names the window gives the same results for assistive technology, so both
// front ends call a result the same.
namespace tessivo::result_names {

namespace ohm {
inline constexpr std::string_view kCurrent = "current";
inline constexpr std::string_view kPower = "power";
inline constexpr std::string_view kResistance = "resistance";
inline constexpr std::string_view kVoltage = "voltage";
}  // namespace ohm

namespace margin {
inline constexpr std::string_view kMargin = "margin";
inline constexpr std::string_view kMarkup = "markup";
inline constexpr std::string_view kProfit = "profit";
}  // namespace margin

namespace roi {
inline constexpr std::string_view kProfit = "profit";
inline constexpr std::string_view kRoi = "roi";
}  // namespace roi

namespace token_cost {
inline constexpr std::string_view kInputCost = "input_cost";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kOutputCost = "output_cost";
inline constexpr std::string_view kTotalCost = "total_cost";
}  // namespace token_cost

namespace electricity {
inline constexpr std::string_view kDailyKwh = "daily_kwh";
inline constexpr std::string_view kMonthlyCost = "monthly_cost";
inline constexpr std::string_view kMonthlyKwh = "monthly_kwh";
inline constexpr std::string_view kYearlyCost = "yearly_cost";
}  // namespace electricity

namespace break_even {
inline constexpr std::string_view kRevenue = "revenue";
inline constexpr std::string_view kUnits = "units";
}  // namespace break_even

}  // namespace tessivo::result_names
