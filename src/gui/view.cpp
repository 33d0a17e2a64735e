#include "gui/view.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/models.hpp"
#include "calc/number_text.hpp"
#include "calc/result_names.hpp"
#include "gui/blocks.hpp"

namespace tessivo::gui {

namespace {

namespace names = result_names;

// Title, description, then the card's own widgets, in a padded frame.
// Keys: `key`, key.content, key.title, key.description.
template <class... Widgets>
ui::Node card(std::string_view key, std::string_view title, std::string_view description, Widgets&&... widgets) {
    const std::string prefix(key);

    ui::Column content;
    content.spacing = kCardContentGap;
    content.width = ui::Length::fill();
    content.horizontal = ui::Align::Start;
    content.children.reserve(2 + sizeof...(widgets));
    content.children.push_back({prefix + ".title", ui::Text{.content = std::string(title), .size = kTitleSize}});
    content.children.push_back(
        {prefix + ".description", ui::Text{.content = std::string(description), .size = kDescriptionSize}});
    (content.children.push_back(std::forward<Widgets>(widgets)), ...);

    ui::Container frame;
    frame.group_name = std::string(title);
    frame.padding = ui::Padding::all(kCardPadding);
    frame.width = ui::Length::fill();
    frame.child.push_back({prefix + ".content", std::move(content)});
    return {prefix, std::move(frame)};
}

// A card's last block with a refusal below it, spaced as the card's own
// children are. They share a column of their own so that no card has more
// than six children: seven would no longer fit the allocator's fast path.
ui::Node with_alert_below(ui::Node block, ui::Node alert, std::string key) {
    ui::Column column;
    column.spacing = kCardContentGap;
    column.width = ui::Length::fill();
    column.horizontal = ui::Align::Start;
    column.children.reserve(2);
    column.children.push_back(std::move(block));
    column.children.push_back(std::move(alert));
    return {std::move(key), std::move(column)};
}

ui::Node arrow(std::string key, std::string_view glyph, std::string_view accessible_name, std::string description,
               PressMessage on_press) {
    ui::Button button{
        .label = std::string(glyph),
        .padding = kArrowPadding,
        .size = ui::kDefaultTextSize,
        .accessible_name = std::string(accessible_name),
        .description = std::move(description),
        .on_press = on_press,
    };
    return {std::move(key), std::move(button)};
}

ui::Node model_selector(const TokenState& token) {
    const std::string what = spoken_name(names::token_cost::kModel);
    const std::string shown = what + ' ' + std::string(model_name(token.model));
    ui::Row row;
    row.spacing = kSelectorGap;
    row.width = ui::Length::content();
    row.vertical = ui::Align::Center;
    row.children.reserve(3);
    row.children.push_back(arrow("token.prev", "\u25C0", "Previous model", shown, make<TokenPrev>));
    static constexpr auto kNames = [] {
        std::array<std::string_view, kModels.size()> names;
        for (std::size_t i = 0; i < kModels.size(); ++i) names[i] = kModels[i].name;
        return names;
    }();
    row.children.push_back({"token.model", ui::Text{.content = std::string(model_name(token.model)),
                                                    .size = kModelNameSize,
                                                    .description = what,
                                                    .width_of_widest = kNames}});
    row.children.push_back(arrow("token.next", "\u25B6", "Next model", shown, make<TokenNext>));
    return {"token.selector", std::move(row)};
}

ui::Node ohm_card(const OhmState& s) {
    return card("card.ohm", "Ohm's Law & Watts Law",
                "Enter any 2 of 4 values to solve for the remaining 2. Applies to circuit design, audio impedance "
                "matching, MOSFET PSU design, and LED driver sizing.",
                q_block("Power (W)", s.power, s.power_out, names::ohm::kPower, make<OhmPower>, "ohm.power"),
                q_block("Current (A)", s.current, s.current_out, names::ohm::kCurrent, make<OhmCurrent>, "ohm.current"),
                q_block("Resistance (\u03A9)", s.resistance, s.resistance_out, names::ohm::kResistance, make<OhmResistance>,
                        "ohm.resistance"),
                with_alert_below(
                    q_block("Voltage (V)", s.voltage, s.voltage_out, names::ohm::kVoltage, make<OhmVoltage>, "ohm.voltage"),
                    alert_text(ohm_signs_ok(parse_num(s.power, 0), parse_num(s.resistance, 0)) ? "" : kOhmSignRefusal,
                               "ohm.refusal"),
                    "ohm.last"));
}

ui::Node elec_card(const ElecState& s) {
    return card("card.elec", "Electricity Cost",
                "Project monthly and yearly power costs for GPU servers, datacenter racks, and mining rigs.",
                q_block("Power (W)", s.watts, s.daily_kwh, names::electricity::kDailyKwh, make<ElecPower>, "elec.watts"),
                q_block("Hours / Day", s.hours, s.monthly_kwh, names::electricity::kMonthlyKwh, make<ElecHours>, "elec.hours"),
                q_block("Days / Month", s.days, s.monthly_cost, names::electricity::kMonthlyCost, make<ElecDays>, "elec.days",
                        kDefaultDaysPerMonth),
                q_block("Rate ($/kWh)", s.rate, s.yearly_cost, names::electricity::kYearlyCost, make<ElecRate>, "elec.rate"));
}

ui::Node margin_card(const MarginState& s) {
    return card("card.margin", "Margin & Markup",
                "Ecommerce pricing: calculate profit, margin %, and markup % from cost and selling price.",
                q_block("Cost Price ($)", s.cost, s.profit, names::margin::kProfit, make<MarginCost>, "margin.cost"),
                q_block("Selling Price ($)", s.sell, s.margin, names::margin::kMargin, make<MarginSell>, "margin.sell"),
                io_row("Markup", s.markup, names::margin::kMarkup, "margin.markup"));
}

ui::Node roi_card(const RoiState& s) {
    return card("card.roi", "Return on Investment (ROI)",
                "Measure profitability of ad spend, marketing campaigns, and capital expenditures.",
                q_block("Investment ($)", s.investment, s.profit, names::roi::kProfit, make<RoiInvestment>, "roi.investment"),
                q_block("Revenue ($)", s.revenue, s.roi, names::roi::kRoi, make<RoiRevenue>, "roi.revenue"));
}

ui::Node token_card(const TokenState& s) {
    return card("card.token", "AI Token Cost Estimator",
                "Compare per-million-token pricing across 6 major LLMs (GPT-4o, Claude 3.5 Sonnet, etc.).",
                model_selector(s),
                q_block("Input Tokens", s.input_tokens, s.input_cost, names::token_cost::kInputCost, make<TokenInputTok>, "token.input_tokens"),
                q_block("Output Tokens", s.output_tokens, s.output_cost, names::token_cost::kOutputCost, make<TokenOutputTok>,
                        "token.output_tokens"),
                io_row("Total Cost", s.total_cost, names::token_cost::kTotalCost, "token.total_cost"));
}

ui::Node be_card(const BeState& s) {
    return card("card.be", "Break-Even Analysis", "How many units must you sell to cover all fixed and variable costs?",
                q_block("Fixed Costs ($)", s.fixed, s.units, names::break_even::kUnits, make<BeFixed>, "be.fixed"),
                q_block("Price per Unit ($)", s.price, s.revenue, names::break_even::kRevenue, make<BePrice>, "be.price"),
                // Nothing to show beside this box; it keeps its width all the same.
                q_block("Variable Cost / Unit ($)", s.variable, "", "", make<BeVariable>, "be.variable"));
}

template <class... Cards>
ui::Node card_column(std::string key, Cards&&... cards) {
    ui::Column column;
    column.children.reserve(sizeof...(cards));
    (column.children.push_back(std::forward<Cards>(cards)), ...);
    column.spacing = kCardGap;
    column.width = ui::Length::fill();
    column.horizontal = ui::Align::Start;
    return {std::move(key), std::move(column)};
}

}  // namespace

ui::Node view(const App& app) {
    ui::Row main;
    main.spacing = kMainGap;
    main.padding = ui::Padding::all(kMainPadding);
    main.width = ui::Length::fill();
    main.vertical = ui::Align::Start;
    main.children.reserve(2);
    main.children.push_back(card_column("column.left", ohm_card(app.ohm), elec_card(app.elec)));
    main.children.push_back(card_column("column.right", margin_card(app.margin), roi_card(app.roi),
                                        token_card(app.token), be_card(app.be)));

    ui::Scrollable scroll;
    scroll.height = ui::Length::fill();
    scroll.child.push_back({"main", std::move(main)});

    ui::Container frame;
    frame.padding = kFramePadding;
    frame.width = ui::Length::fill();
    frame.height = ui::Length::fill();
    frame.child.push_back({"scroll", std::move(scroll)});
    return {"frame", std::move(frame)};
}

}  // namespace tessivo::gui
