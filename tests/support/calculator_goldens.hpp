#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one list of what each calculator shows the world, as the tests expect
// it: its tool in the catalogue and its reply, its card and its messages. The
// daemon and window tests check it against the calculators' descriptions;
// every other test takes its list of tools, boxes and cards from here or from
// the descriptions. A new calculator adds its entry here.
namespace tessivo::golden {

// One widget of a card below its title and description.
struct Widget {
    enum Kind { Block, Row, Selector };
    Kind kind;
    std::string_view key;      // "ohm.power": a block by its input, a row by its result
    std::string_view caption;  // above a box, or beside a row's value; none for the model selector
    std::string_view result;   // the reply member it shows; none when nothing is shown
    std::string_view what;     // and what a reader calls it
};

struct Calculator {
    // The catalogue and the replies.
    std::string_view tool;
    std::string_view description;
    std::size_t description_bytes;  // UTF-8, its one em dash counting three
    std::string_view title;         // as tools/list gives it: the description up to its dash
    std::vector<std::string_view> params;
    std::vector<std::string_view> reply;  // a success reply's members in written order
    // The window.
    std::string_view card;    // its key
    std::string_view column;  // the key of the column it stands in
    std::string_view card_title;
    std::string_view card_description;
    std::vector<Widget> widgets;
    std::vector<std::string_view> messages;  // its Message variants, in declaration order
    // What the daemon replies and the card shows below its last widget while
    // the inputs are refused; none for a calculator that refuses nothing.
    std::string_view refusal = {};
    // The notes a result without a defined value may carry (tessivo-mcp's
    // `notes`), besides those of a value that is not finite.
    std::vector<std::string_view> notes = {};
};

// What a note says after the name of an input or result that is not finite.
inline constexpr std::string_view kInfiniteNote = " is beyond the range of a double: shown as inf";
inline constexpr std::string_view kNanNote = " has no value (such as infinity times 0): shown as NaN";

inline const std::vector<Calculator> kCalculators = {
    {"ohm",
     "Ohm's Law & Watts Law \u2014 enter any 2 of 4 values to solve for the other 2. Applies to circuit design, "
     "audio impedance matching, MOSFET PSU design, and LED driver sizing.",
     170,
     "Ohm's Law & Watts Law",
     {"power", "current", "resistance", "voltage"},
     {"current", "power", "resistance", "tool", "voltage"},
     "card.ohm",
     "column.left",
     "Ohm's Law & Watts Law",
     "Enter any 2 of 4 values to solve for the remaining 2. Applies to circuit design, audio impedance matching, "
     "MOSFET PSU design, and LED driver sizing.",
     {{Widget::Block, "ohm.power", "Power (W)", "power", "Power"},
      {Widget::Block, "ohm.current", "Current (A)", "current", "Current"},
      {Widget::Block, "ohm.resistance", "Resistance (\u03A9)", "resistance", "Resistance"},
      {Widget::Block, "ohm.voltage", "Voltage (V)", "voltage", "Voltage"}},
     {"OhmPower", "OhmCurrent", "OhmResistance", "OhmVoltage"},
     "power and resistance must be non-negative",
     {"give two of the four values: with fewer nothing is solved, and the results are the values given or 0",
      "more than two values given and they disagree: solved from the first two given in the order current, "
      "resistance, voltage, power, and the others replaced"}},
    {"margin",
     "Margin & Markup \u2014 calculate profit, margin %, and markup % from cost and selling price.",
     89,
     "Margin & Markup",
     {"cost", "sell"},
     {"margin", "markup", "profit", "tool"},
     "card.margin",
     "column.right",
     "Margin & Markup",
     "Ecommerce pricing: calculate profit, margin %, and markup % from cost and selling price.",
     {{Widget::Block, "margin.cost", "Cost Price ($)", "profit", "Profit"},
      {Widget::Block, "margin.sell", "Selling Price ($)", "margin", "Margin"},
      {Widget::Row, "margin.markup", "Markup", "markup", "Markup"}},
     {"MarginCost", "MarginSell"},
     {},
     {"selling price is 0: margin has no value, shown as 0 %", "cost is 0: markup has no value, shown as 0 %"}},
    {"roi",
     "Return on Investment \u2014 measure profitability of ad spend, marketing campaigns, and capital expenditures.",
     106,
     "Return on Investment",
     {"investment", "revenue"},
     {"profit", "roi", "tool"},
     "card.roi",
     "column.right",
     "Return on Investment (ROI)",
     "Measure profitability of ad spend, marketing campaigns, and capital expenditures.",
     {{Widget::Block, "roi.investment", "Investment ($)", "profit", "Profit"},
      {Widget::Block, "roi.revenue", "Revenue ($)", "roi", "ROI"}},
     {"RoiInvestment", "RoiRevenue"},
     {},
     {"investment is 0: ROI has no value, shown as 0 %"}},
    {"token_cost",
     "AI Token Cost \u2014 estimate LLM API costs per million tokens (GPT-4o, Claude 3.5 Sonnet, etc.).",
     94,
     "AI Token Cost",
     {"model", "input_tokens", "output_tokens"},
     {"input_cost", "model", "output_cost", "tool", "total_cost"},
     "card.token",
     "column.right",
     "AI Token Cost Estimator",
     "Compare per-million-token pricing across 6 major LLMs (GPT-4o, Claude 3.5 Sonnet, etc.).",
     {{Widget::Selector, "token.selector", "", "model", "Model"},
      {Widget::Block, "token.input_tokens", "Input Tokens", "input_cost", "Input cost"},
      {Widget::Block, "token.output_tokens", "Output Tokens", "output_cost", "Output cost"},
      {Widget::Row, "token.total_cost", "Total Cost", "total_cost", "Total cost"}},
     {"TokenPrev", "TokenNext", "TokenInputTok", "TokenOutputTok"}},
    {"electricity",
     "Electricity Cost \u2014 project monthly and yearly power costs for GPU servers, datacenter racks, and mining "
     "rigs.",
     111,
     "Electricity Cost",
     {"watts", "hours", "days", "rate"},
     {"daily_kwh", "monthly_cost", "monthly_kwh", "tool", "yearly_cost"},
     "card.elec",
     "column.left",
     "Electricity Cost",
     "Project monthly and yearly power costs for GPU servers, datacenter racks, and mining rigs.",
     {{Widget::Block, "elec.watts", "Power (W)", "daily_kwh", "Daily kWh"},
      {Widget::Block, "elec.hours", "Hours / Day", "monthly_kwh", "Monthly kWh"},
      {Widget::Block, "elec.days", "Days / Month", "monthly_cost", "Monthly cost"},
      {Widget::Block, "elec.rate", "Rate ($/kWh)", "yearly_cost", "Yearly cost"}},
     {"ElecPower", "ElecHours", "ElecDays", "ElecRate"}},
    {"break_even",
     "Break-Even Analysis \u2014 how many units must you sell to cover all fixed and variable costs?",
     91,
     "Break-Even Analysis",
     {"fixed", "price", "variable"},
     {"revenue", "tool", "units"},
     "card.be",
     "column.right",
     "Break-Even Analysis",
     "How many units must you sell to cover all fixed and variable costs?",
     {{Widget::Block, "be.fixed", "Fixed Costs ($)", "units", "Units"},
      {Widget::Block, "be.price", "Price per Unit ($)", "revenue", "Revenue"},
      {Widget::Block, "be.variable", "Variable Cost / Unit ($)", "", ""}},
     {"BeFixed", "BePrice", "BeVariable"},
     {},
     {"price does not exceed the variable cost: break-even is never reached"}},
};

// The reply line to {"tool":"list"}, without its line feed: every tool, in catalogue order.
inline std::string list_reply() {
    std::string line = R"({"tools":[)";
    for (const Calculator& calculator : kCalculators) {
        if (&calculator != &kCalculators.front()) line += ',';
        line.append("\"").append(calculator.tool).append("\"");
    }
    return line + "]}";
}

}  // namespace tessivo::golden
