#pragma once
#include <string_view>

#include "daemon/key_code.hpp"

namespace tessivo::daemon {

// One input member of a calculator tool. These tables are the single source of
// the member names: the handlers read them and `help` lists them.
struct ToolInput {
    enum class Kind { Number, Text };
    std::string_view name;
    Kind kind;
    double number_default;          // for Number
    std::string_view text_default;  // for Text
    std::string_view meaning;
    KeyCode code = key_code(name);
};

using InputKind = ToolInput::Kind;

inline constexpr ToolInput kOhmInputs[] = {
    {"power", InputKind::Number, 0, {}, "power, watts"},
    {"current", InputKind::Number, 0, {}, "current, amperes"},
    {"resistance", InputKind::Number, 0, {}, "resistance, ohms"},
    {"voltage", InputKind::Number, 0, {}, "voltage, volts"},
};
inline constexpr ToolInput kMarginInputs[] = {
    {"cost", InputKind::Number, 0, {}, "cost price, dollars"},
    {"sell", InputKind::Number, 0, {}, "selling price, dollars"},
};
inline constexpr ToolInput kRoiInputs[] = {
    {"investment", InputKind::Number, 0, {}, "amount invested, dollars"},
    {"revenue", InputKind::Number, 0, {}, "amount returned, dollars"},
};
inline constexpr ToolInput kTokenCostInputs[] = {
    {"model", InputKind::Text, 0, "gpt-4o", "model name"},
    {"input_tokens", InputKind::Number, 0, {}, "number of input tokens"},
    {"output_tokens", InputKind::Number, 0, {}, "number of output tokens"},
};
inline constexpr ToolInput kElectricityInputs[] = {
    {"watts", InputKind::Number, 0, {}, "power drawn, watts"},
    {"hours", InputKind::Number, 0, {}, "hours of use per day"},
    {"days", InputKind::Number, 30, {}, "days of use per month"},
    {"rate", InputKind::Number, 0, {}, "price of one kilowatt-hour, dollars"},
};
inline constexpr ToolInput kBreakEvenInputs[] = {
    {"fixed", InputKind::Number, 0, {}, "fixed costs, dollars"},
    {"price", InputKind::Number, 0, {}, "price per unit, dollars"},
    {"variable", InputKind::Number, 0, {}, "variable cost per unit, dollars"},
};

}  // namespace tessivo::daemon
