#include "mcp/tool_outputs.hpp"

#include <array>
#include <utility>

namespace tessivo::mcp {

namespace {

constexpr ToolOutput kToolName{"tool", "the tool's name"};

constexpr ToolOutput kOhm[] = {
    {"current", "current, such as \"2 Amps(A)\""},
    {"power", "power, such as \"16 Watts(W)\""},
    {"resistance", "resistance, such as \"4 Ohms(\u03A9)\""},
    kToolName,
    {"voltage", "voltage, such as \"8 Volts(V)\""},
};
constexpr ToolOutput kMargin[] = {
    {"margin", "profit as a percentage of the selling price, such as \"40 %\""},
    {"markup", "profit as a percentage of the cost, such as \"66.66667 %\""},
    {"profit", "selling price minus cost, dollars"},
    kToolName,
};
constexpr ToolOutput kRoi[] = {
    {"profit", "amount returned minus amount invested, dollars"},
    {"roi", "profit as a percentage of the investment, such as \"50 %\""},
    kToolName,
};
constexpr ToolOutput kTokenCost[] = {
    {"input_cost", "cost of the input tokens, such as \"$2.50\""},
    {"model", "name of the model priced"},
    {"output_cost", "cost of the output tokens, such as \"$10.00\""},
    kToolName,
    {"total_cost", "cost of all tokens, such as \"$12.50\""},
};
constexpr ToolOutput kElectricity[] = {
    {"daily_kwh", "energy per day, such as \"8.4 kWh\""},
    {"monthly_cost", "cost per month, such as \"$30.24\""},
    {"monthly_kwh", "energy per month, such as \"252 kWh\""},
    kToolName,
    {"yearly_cost", "cost of twelve months, such as \"$362.88\""},
};
constexpr ToolOutput kBreakEven[] = {
    {"revenue", "revenue at the break-even point, such as \"$2500.00\""},
    kToolName,
    {"units", "units to sell to cover the fixed costs"},
};

constexpr std::array<std::pair<std::string_view, std::span<const ToolOutput>>, 6> kOutputs{{
    {"ohm", kOhm},
    {"margin", kMargin},
    {"roi", kRoi},
    {"token_cost", kTokenCost},
    {"electricity", kElectricity},
    {"break_even", kBreakEven},
}};

}  // namespace

std::span<const ToolOutput> tool_outputs(std::string_view tool) {
    for (const auto& [name, outputs] : kOutputs) {
        if (name == tool) return outputs;
    }
    return {};
}

}  // namespace tessivo::mcp
