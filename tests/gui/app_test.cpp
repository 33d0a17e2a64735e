#include "gui/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "calc/calculators.hpp"
#include "calculator_goldens.hpp"

namespace tessivo::gui {
namespace {

// Which of the states differ between two apps, by their place in App.
std::vector<std::size_t> changed_cards(const App& a, const App& b) {
    std::vector<std::size_t> out;
    for_each_calculator([&]<std::size_t C>() {
        if (!(std::get<C>(a.states()) == std::get<C>(b.states()))) out.push_back(C);
    });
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
    std::apply([](auto&... states) { (states.recalculate(), ...); }, recomputed.states());
    EXPECT_EQ(changed_cards(fresh, recomputed), std::vector<std::size_t>{});
}

// Every text message, the field it fills and the card that owns that field:
// the golden list pairs each message with its block, whose input the
// description names.
struct Route {
    Message (*make_message)(std::string);
    std::string& (*field)(App&);
    std::size_t card;
};

template <std::size_t K>
Message make_alternative(std::string text) {
    return std::variant_alternative_t<K, Message>{std::move(text)};
}

// The text alternative named `name`, as a function from a text to a Message.
Message (*edit_named(std::string_view name))(std::string) {
    Message (*found)(std::string) = nullptr;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (([&] {
             using Variant = std::variant_alternative_t<K, Message>;
             if constexpr (requires { Variant::kBox; }) {
                 if (Variant::kName == name) found = make_alternative<K>;
             }
         }()),
         ...);
    }(std::make_index_sequence<std::variant_size_v<Message>>{});
    return found;
}

template <std::size_t C, std::size_t I>
std::string& box_of(App& app) {
    constexpr const auto& input = calculator<C>.inputs[I];
    return state_of<typename std::remove_cvref_t<decltype(calculator<C>)>::State>(app).*input.box;
}

std::vector<Route> routes() {
    std::vector<Route> out;
    for_each_calculator([&]<std::size_t C>() {
        const golden::Calculator& card = golden::kCalculators.at(C);
        std::size_t message = 0;
        for (const golden::Widget& widget : card.widgets) {
            if (widget.kind == golden::Widget::Selector) message += 2;
            if (widget.kind != golden::Widget::Block) continue;
            const std::string_view input = widget.key.substr(widget.key.find('.') + 1);
            std::string& (*field)(App&) = nullptr;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                ((calculator<C>.inputs[I].name == input ? void(field = box_of<C, I>) : void()), ...);
            }(std::make_index_sequence<calculator<C>.inputs.size()>{});
            const auto make_message = edit_named(card.messages.at(message++));
            EXPECT_NE(field, nullptr) << widget.key;
            EXPECT_NE(make_message, nullptr) << widget.key;
            if (field && make_message) out.push_back({make_message, field, C});
        }
    });
    return out;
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
    const std::vector<Route> all = routes();
    ASSERT_EQ(all.size() + 2, std::variant_size_v<Message>);  // and the two arrows
    // Not a number, surrounding spaces, a number, the empty text (clears).
    for (const std::string text : {"abc", " 12 ", "3.5", ""}) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Route& route = all[i];
            SCOPED_TRACE("route " + std::to_string(i) + " with \"" + text + "\"");
            const App before = busy_app();

            App after = before;
            update(after, route.make_message(text));

            App expected = before;
            route.field(expected) = text;
            for_each_calculator([&]<std::size_t C>() {
                if (C == route.card) std::get<C>(expected.states()).recalculate();
            });

            EXPECT_EQ(route.field(after), text);
            EXPECT_TRUE(after == expected);
            for (std::size_t card : changed_cards(before, after)) EXPECT_EQ(card, route.card);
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
    EXPECT_EQ(changed_cards(before, app), std::vector<std::size_t>{3});  // the token card alone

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
