#include "gui/app.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tessivo::gui {
namespace {

enum class Card { Ohm, Margin, Roi, Token, Elec, Be };

// Which of the six states differ between two apps.
std::vector<Card> changed_cards(const App& a, const App& b) {
    std::vector<Card> out;
    if (!(a.ohm == b.ohm)) out.push_back(Card::Ohm);
    if (!(a.margin == b.margin)) out.push_back(Card::Margin);
    if (!(a.roi == b.roi)) out.push_back(Card::Roi);
    if (!(a.token == b.token)) out.push_back(Card::Token);
    if (!(a.elec == b.elec)) out.push_back(Card::Elec);
    if (!(a.be == b.be)) out.push_back(Card::Be);
    return out;
}

TEST(NewApp, StartsWithEmptyInputsAndTheFixedResultTexts) {
    const App app = new_app();

    EXPECT_EQ(app.ohm.power_out, "0 Watts(W)");
    EXPECT_EQ(app.ohm.current_out, "0 Amps(A)");
    EXPECT_EQ(app.ohm.resistance_out, "0 Ohms(\u03A9)");
    EXPECT_EQ(app.ohm.voltage_out, "0 Volts(V)");
    EXPECT_EQ(app.margin.profit, "0");
    EXPECT_EQ(app.margin.margin, "0 %");
    EXPECT_EQ(app.margin.markup, "0 %");
    EXPECT_EQ(app.roi.profit, "0");
    EXPECT_EQ(app.roi.roi, "0 %");
    EXPECT_EQ(app.token.input_cost, "$0.00");
    EXPECT_EQ(app.token.output_cost, "$0.00");
    EXPECT_EQ(app.token.total_cost, "$0.00");
    EXPECT_EQ(app.token.model, 0);
    EXPECT_EQ(app.elec.daily_kwh, "0 kWh");
    EXPECT_EQ(app.elec.monthly_kwh, "0 kWh");
    EXPECT_EQ(app.elec.monthly_cost, "$0.00");
    EXPECT_EQ(app.elec.yearly_cost, "$0.00");
    EXPECT_EQ(app.be.units, "0");
    EXPECT_EQ(app.be.revenue, "$0.00");

    for (const std::string* input :
         {&app.ohm.power, &app.ohm.current, &app.ohm.resistance, &app.ohm.voltage, &app.margin.cost, &app.margin.sell,
          &app.roi.investment, &app.roi.revenue, &app.token.input_tokens, &app.token.output_tokens, &app.elec.watts,
          &app.elec.hours, &app.elec.days, &app.elec.rate, &app.be.fixed, &app.be.price, &app.be.variable})
        EXPECT_EQ(*input, "");
}

TEST(NewApp, OpensConsistentWithWhatEmptyBoxesCompute) {
    const App fresh = new_app();
    App recomputed = fresh;
    recomputed.ohm.recalculate();
    recomputed.margin.recalculate();
    recomputed.roi.recalculate();
    recomputed.token.recalculate();
    recomputed.elec.recalculate();
    recomputed.be.recalculate();
    EXPECT_EQ(changed_cards(fresh, recomputed), std::vector<Card>{});
}

struct Route {
    Message (*make_message)(std::string);
    std::string& (*field)(App&);
    Card card;
};

// Every text message, the field it fills and the card that owns that field.
const std::array<Route, 17> kRoutes{{
    {make<OhmPower>, [](App& a) -> std::string& { return a.ohm.power; }, Card::Ohm},
    {make<OhmCurrent>, [](App& a) -> std::string& { return a.ohm.current; }, Card::Ohm},
    {make<OhmResistance>, [](App& a) -> std::string& { return a.ohm.resistance; }, Card::Ohm},
    {make<OhmVoltage>, [](App& a) -> std::string& { return a.ohm.voltage; }, Card::Ohm},
    {make<MarginCost>, [](App& a) -> std::string& { return a.margin.cost; }, Card::Margin},
    {make<MarginSell>, [](App& a) -> std::string& { return a.margin.sell; }, Card::Margin},
    {make<RoiInvestment>, [](App& a) -> std::string& { return a.roi.investment; }, Card::Roi},
    {make<RoiRevenue>, [](App& a) -> std::string& { return a.roi.revenue; }, Card::Roi},
    {make<TokenInputTok>, [](App& a) -> std::string& { return a.token.input_tokens; }, Card::Token},
    {make<TokenOutputTok>, [](App& a) -> std::string& { return a.token.output_tokens; }, Card::Token},
    {make<ElecPower>, [](App& a) -> std::string& { return a.elec.watts; }, Card::Elec},
    {make<ElecHours>, [](App& a) -> std::string& { return a.elec.hours; }, Card::Elec},
    {make<ElecDays>, [](App& a) -> std::string& { return a.elec.days; }, Card::Elec},
    {make<ElecRate>, [](App& a) -> std::string& { return a.elec.rate; }, Card::Elec},
    {make<BeFixed>, [](App& a) -> std::string& { return a.be.fixed; }, Card::Be},
    {make<BePrice>, [](App& a) -> std::string& { return a.be.price; }, Card::Be},
    {make<BeVariable>, [](App& a) -> std::string& { return a.be.variable; }, Card::Be},
}};

// Each state recomputed as its own recalculate would, so the expected app
// shows whether update ran it after storing the text.
void recalculate(App& app, Card card) {
    switch (card) {
    case Card::Ohm: app.ohm.recalculate(); break;
    case Card::Margin: app.margin.recalculate(); break;
    case Card::Roi: app.roi.recalculate(); break;
    case Card::Token: app.token.recalculate(); break;
    case Card::Elec: app.elec.recalculate(); break;
    case Card::Be: app.be.recalculate(); break;
    }
}

// Some state in every card, so "untouched" is not merely "still initial".
App busy_app() {
    App app = new_app();
    update(app, OhmCurrent{"2"});
    update(app, OhmResistance{"4"});
    update(app, MarginCost{"60"});
    update(app, MarginSell{"100"});
    update(app, RoiInvestment{"1000"});
    update(app, RoiRevenue{"1500"});
    update(app, TokenNext{});
    update(app, TokenInputTok{"250000"});
    update(app, TokenOutputTok{"100000"});
    update(app, ElecPower{"1500"});
    update(app, ElecHours{"8"});
    update(app, ElecRate{"0.12"});
    update(app, BeFixed{"1000"});
    update(app, BePrice{"25"});
    update(app, BeVariable{"15"});
    return app;
}

TEST(Update, StoresEveryTextAsTypedAndRecomputesOnlyItsOwnCard) {
    // Not a number, surrounding spaces, a number, the empty text (clears).
    for (const std::string text : {"abc", " 12 ", "3.5", ""}) {
        for (std::size_t i = 0; i < kRoutes.size(); ++i) {
            const Route& route = kRoutes[i];
            SCOPED_TRACE("route " + std::to_string(i) + " with \"" + text + "\"");
            const App before = busy_app();

            App after = before;
            update(after, route.make_message(text));

            App expected = before;
            route.field(expected) = text;
            recalculate(expected, route.card);

            EXPECT_EQ(route.field(after), text);
            EXPECT_TRUE(after == expected);
            auto changed = changed_cards(before, after);
            for (Card card : changed) EXPECT_EQ(card, route.card);
        }
    }
}

TEST(Update, ResultsFollowTheTypedInputs) {
    const App app = busy_app();
    EXPECT_EQ(app.ohm.power_out, "16 Watts(W)");
    EXPECT_EQ(app.ohm.voltage_out, "8 Volts(V)");
    EXPECT_EQ(app.margin.profit, "40");
    EXPECT_EQ(app.margin.margin, "40 %");
    EXPECT_EQ(app.margin.markup, "66.66667 %");
    EXPECT_EQ(app.roi.profit, "500");
    EXPECT_EQ(app.roi.roi, "50 %");
    EXPECT_EQ(app.token.input_cost, "$7.50");
    EXPECT_EQ(app.token.output_cost, "$6.00");
    EXPECT_EQ(app.token.total_cost, "$13.50");
    EXPECT_EQ(app.elec.daily_kwh, "12 kWh");
    EXPECT_EQ(app.elec.monthly_kwh, "360 kWh");
    EXPECT_EQ(app.elec.monthly_cost, "$43.20");
    EXPECT_EQ(app.elec.yearly_cost, "$518.40");
    EXPECT_EQ(app.be.units, "100");
    EXPECT_EQ(app.be.revenue, "$2500.00");
}

TEST(Update, ClearingABoxGivesTheResultsOfAnEmptyBox) {
    App app = new_app();
    update(app, ElecPower{"1500"});
    update(app, ElecHours{"8"});
    update(app, ElecPower{""});
    EXPECT_EQ(app.elec.watts, "");
    EXPECT_EQ(app.elec.daily_kwh, "0 kWh");
    EXPECT_EQ(app.elec.monthly_kwh, "0 kWh");
}

TEST(Update, TheSameTextTwiceLeavesTheStateAsAfterTheFirst) {
    App once = busy_app();
    update(once, MarginSell{"80"});
    App twice = once;
    update(twice, MarginSell{"80"});
    EXPECT_TRUE(once == twice);
    EXPECT_EQ(twice.margin.margin, "25 %");  // cost 60
}

TEST(Update, ArrowsStepBackAndForwardAndWrapAround) {
    struct Case {
        std::uint8_t from;
        Message press;
        std::uint8_t to;
    };
    const Case cases[] = {
        {0, TokenNext{}, 1}, {4, TokenNext{}, 5}, {5, TokenNext{}, 0},
        {0, TokenPrev{}, 5}, {1, TokenPrev{}, 0}, {5, TokenPrev{}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_text(c.press) + " from " + std::to_string(c.from));
        App app = new_app();
        app.token.model = c.from;
        update(app, c.press);
        EXPECT_EQ(app.token.model, c.to);
    }
}

TEST(Update, SixPressesOfOneArrowComeBackToTheFirstModel) {
    for (const Message& press : {Message{TokenNext{}}, Message{TokenPrev{}}}) {
        App app = new_app();
        std::vector<int> seen;
        for (int i = 0; i < 6; ++i) {
            update(app, press);
            seen.push_back(app.token.model);
        }
        if (std::holds_alternative<TokenNext>(press))
            EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0}));
        else
            EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    }

    App app = new_app();
    update(app, TokenNext{});
    update(app, TokenNext{});
    update(app, TokenPrev{});
    update(app, TokenNext{});
    update(app, TokenPrev{});
    update(app, TokenPrev{});
    EXPECT_EQ(app.token.model, 0);
}

TEST(Update, AModelChangeRecomputesTheCostsAndTouchesNothingElse) {
    const App before = busy_app();  // model 1, 250000 and 100000 tokens
    App app = before;
    update(app, TokenNext{});
    update(app, TokenNext{});
    EXPECT_EQ(app.token.model, 3);
    EXPECT_EQ(app.token.input_cost, "$0.75");
    EXPECT_EQ(app.token.output_cost, "$1.50");
    EXPECT_EQ(app.token.total_cost, "$2.25");
    EXPECT_EQ(app.token.input_tokens, "250000");
    EXPECT_EQ(app.token.output_tokens, "100000");
    EXPECT_EQ(changed_cards(before, app), std::vector<Card>{Card::Token});

    update(app, TokenPrev{});
    update(app, TokenPrev{});
    EXPECT_TRUE(app == before);
}

TEST(Update, AModelChangeWithEmptyTokenBoxesKeepsZeroCosts) {
    App app = new_app();
    update(app, TokenPrev{});
    EXPECT_EQ(app.token.model, 5);
    EXPECT_EQ(app.token.input_cost, "$0.00");
    EXPECT_EQ(app.token.output_cost, "$0.00");
    EXPECT_EQ(app.token.total_cost, "$0.00");
}

}  // namespace
}  // namespace tessivo::gui
