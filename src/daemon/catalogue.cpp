#include "daemon/catalogue.hpp"

namespace tessivo::daemon {

const std::array<ToolEntry, 6> tool_catalogue{{
    {"ohm", kOhmInputs,
     "Ohm's Law & Watts Law \u2014 enter any 2 of 4 values to solve for the other 2. Applies to circuit design, "
     "audio impedance matching, MOSFET PSU design, and LED driver sizing."},
    {"margin", kMarginInputs,
     "Margin & Markup \u2014 calculate profit, margin %, and markup % from cost and selling price."},
    {"roi", kRoiInputs,
     "Return on Investment \u2014 measure profitability of ad spend, marketing campaigns, and capital "
     "expenditures."},
    {"token_cost", kTokenCostInputs,
     "AI Token Cost \u2014 estimate LLM API costs per million tokens (GPT-4o, Claude 3.5 Sonnet, etc.)."},
    {"electricity", kElectricityInputs,
     "Electricity Cost \u2014 project monthly and yearly power costs for GPU servers, datacenter racks, and "
     "mining rigs."},
    {"break_even", kBreakEvenInputs,
     "Break-Even Analysis \u2014 how many units must you sell to cover all fixed and variable costs?"},
}};

const ToolEntry* find_tool(std::string_view name) {
    for (const ToolEntry& entry : tool_catalogue) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace tessivo::daemon
