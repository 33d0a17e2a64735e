#pragma once
#include <array>
#include <string_view>

#include "calc/formats.hpp"
#include "calc/result_names.hpp"
#include "daemon/tool.hpp"

// The six calculator tools, one entry each, in the order `list` names them.
// A new calculator is its calc files, its compute function and an entry here.
namespace tessivo::daemon {

Results compute_ohm(const Inputs& in);
Results compute_margin(const Inputs& in);
Results compute_roi(const Inputs& in);
Results compute_token_cost(const Inputs& in);
Results compute_electricity(const Inputs& in);
Results compute_break_even(const Inputs& in);

namespace catalogue {

using Kind = ToolInput::Kind;

inline constexpr ToolInput kOhmInputs[] = {
    {"power", Kind::Number, 0, {}, "power, watts"},
    {"current", Kind::Number, 0, {}, "current, amperes"},
    {"resistance", Kind::Number, 0, {}, "resistance, ohms"},
    {"voltage", Kind::Number, 0, {}, "voltage, volts"},
};
inline constexpr ToolOutput kOhmOutputs[] = {
    {result_names::ohm::kCurrent, Format::Eng, kAmps, "current, such as \"2 Amps(A)\""},
    {result_names::ohm::kPower, Format::Eng, kWatts, "power, such as \"16 Watts(W)\""},
    {result_names::ohm::kResistance, Format::Eng, kOhms, "resistance, such as \"4 Ohms(\u03A9)\""},
    kToolNameOutput,
    {result_names::ohm::kVoltage, Format::Eng, kVolts, "voltage, such as \"8 Volts(V)\""},
};

inline constexpr ToolInput kMarginInputs[] = {
    {"cost", Kind::Number, 0, {}, "cost price, dollars"},
    {"sell", Kind::Number, 0, {}, "selling price, dollars"},
};
inline constexpr ToolOutput kMarginOutputs[] = {
    {result_names::margin::kMargin, Format::Pct, {}, "profit as a percentage of the selling price, such as \"40 %\""},
    {result_names::margin::kMarkup, Format::Pct, {}, "profit as a percentage of the cost, such as \"66.66667 %\""},
    {result_names::margin::kProfit, Format::Num, {}, "selling price minus cost, dollars"},
    kToolNameOutput,
};

inline constexpr ToolInput kRoiInputs[] = {
    {"investment", Kind::Number, 0, {}, "amount invested, dollars"},
    {"revenue", Kind::Number, 0, {}, "amount returned, dollars"},
};
inline constexpr ToolOutput kRoiOutputs[] = {
    {result_names::roi::kProfit, Format::Num, {}, "amount returned minus amount invested, dollars"},
    {result_names::roi::kRoi, Format::Pct, {}, "profit as a percentage of the investment, such as \"50 %\""},
    kToolNameOutput,
};

inline constexpr ToolInput kTokenCostInputs[] = {
    {"model", Kind::Text, 0, "gpt-4o", "model name"},
    {"input_tokens", Kind::Number, 0, {}, "number of input tokens"},
    {"output_tokens", Kind::Number, 0, {}, "number of output tokens"},
};
inline constexpr ToolOutput kTokenCostOutputs[] = {
    {result_names::token_cost::kInputCost, Format::Money, {}, "cost of the input tokens, such as \"$2.50\""},
    {result_names::token_cost::kModel, Format::Text, {}, "name of the model priced"},
    {result_names::token_cost::kOutputCost, Format::Money, {}, "cost of the output tokens, such as \"$10.00\""},
    kToolNameOutput,
    {result_names::token_cost::kTotalCost, Format::Money, {}, "cost of all tokens, such as \"$12.50\""},
};

inline constexpr ToolInput kElectricityInputs[] = {
    {"watts", Kind::Number, 0, {}, "power drawn, watts"},
    {"hours", Kind::Number, 0, {}, "hours of use per day"},
    {"days", Kind::Number, 30, {}, "days of use per month"},
    {"rate", Kind::Number, 0, {}, "price of one kilowatt-hour, dollars"},
};
inline constexpr ToolOutput kElectricityOutputs[] = {
    {result_names::electricity::kDailyKwh, Format::Eng, kKwh, "energy per day, such as \"8.4 kWh\""},
    {result_names::electricity::kMonthlyCost, Format::Money, {}, "cost per month, such as \"$30.24\""},
    {result_names::electricity::kMonthlyKwh, Format::Eng, kKwh, "energy per month, such as \"252 kWh\""},
    kToolNameOutput,
    {result_names::electricity::kYearlyCost, Format::Money, {}, "cost of twelve months, such as \"$362.88\""},
};

inline constexpr ToolInput kBreakEvenInputs[] = {
    {"fixed", Kind::Number, 0, {}, "fixed costs, dollars"},
    {"price", Kind::Number, 0, {}, "price per unit, dollars"},
    {"variable", Kind::Number, 0, {}, "variable cost per unit, dollars"},
};
inline constexpr ToolOutput kBreakEvenOutputs[] = {
    {result_names::break_even::kRevenue, Format::Money, {}, "revenue at the break-even point, such as \"$2500.00\""},
    kToolNameOutput,
    {result_names::break_even::kUnits, Format::Num, {}, "units to sell to cover the fixed costs"},
};

}  // namespace catalogue

inline constexpr std::array<Tool, 6> tool_catalogue{{
    {"ohm",
     "Ohm's Law & Watts Law \u2014 enter any 2 of 4 values to solve for the other 2. Applies to circuit design, "
     "audio impedance matching, MOSFET PSU design, and LED driver sizing.",
     catalogue::kOhmInputs, catalogue::kOhmOutputs, compute_ohm},
    {"margin", "Margin & Markup \u2014 calculate profit, margin %, and markup % from cost and selling price.",
     catalogue::kMarginInputs, catalogue::kMarginOutputs, compute_margin},
    {"roi",
     "Return on Investment \u2014 measure profitability of ad spend, marketing campaigns, and capital "
     "expenditures.",
     catalogue::kRoiInputs, catalogue::kRoiOutputs, compute_roi},
    {"token_cost",
     "AI Token Cost \u2014 estimate LLM API costs per million tokens (GPT-4o, Claude 3.5 Sonnet, etc.).",
     catalogue::kTokenCostInputs, catalogue::kTokenCostOutputs, compute_token_cost},
    {"electricity",
     "Electricity Cost \u2014 project monthly and yearly power costs for GPU servers, datacenter racks, and "
     "mining rigs.",
     catalogue::kElectricityInputs, catalogue::kElectricityOutputs, compute_electricity},
    {"break_even", "Break-Even Analysis \u2014 how many units must you sell to cover all fixed and variable costs?",
     catalogue::kBreakEvenInputs, catalogue::kBreakEvenOutputs, compute_break_even},
}};

// The tool named exactly `name`, or nullptr.
const Tool* find_tool(std::string_view name);

// What the reply writer and the request reader rely on, checked here.
namespace catalogue {

// Lower-case letters, digits and underscores: written into replies as they are.
constexpr bool plain_name(std::string_view name) {
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return !name.empty() && name.size() <= 32;
}

constexpr bool well_formed(const Tool& tool) {
    if (!plain_name(tool.name)) return false;
    for (const ToolOutput& output : tool.outputs) {
        if (!plain_name(output.name)) return false;
    }
    std::size_t tool_names = 0;
    for (std::size_t i = 0; i < tool.outputs.size(); ++i) {
        // Replies are written in table order, which must be the key order.
        if (i > 0 && !(tool.outputs[i - 1].name < tool.outputs[i].name)) return false;
        tool_names += tool.outputs[i].format == Format::ToolName;
    }
    for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (tool.inputs[i].name == tool.inputs[j].name) return false;
        }
    }
    return tool_names == 1 && tool.outputs.size() - 1 <= kMaxResults && tool.inputs.size() <= kMaxInputs;
}

constexpr bool all_well_formed() {
    for (const Tool& tool : tool_catalogue) {
        if (!well_formed(tool)) return false;
    }
    return true;
}

static_assert(all_well_formed(),
              "each tool's outputs are in ascending key order with `tool` among them, its inputs are distinct, "
              "and its name and output names are plain");

}  // namespace catalogue

}  // namespace tessivo::daemon
