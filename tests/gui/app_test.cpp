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
        if (!(state_at<C>(a) == state_at<C>(b))) out.push_back(C);
    });
    return out;
}

TEST(NewApp, StartsWithEmptyInputsAndTheFixedResultTexts) {
    const App app = new_app();

    EXPECT_EQ(state_of<OhmState>(app).power_out, "0 Watts(W)");
    EXPECT_EQ(state_of<OhmState>(app).current_out, "0 Amps(A)");
    EXPECT_EQ(state_of<OhmState>(app).resistance_out, "0 Ohms(\u03A9)");
    EXPECT_EQ(state_of<OhmState>(app).voltage_out, "0 Volts(V)");
    EXPECT_EQ(state_of<MarginState>(app).profit, "0");
    EXPECT_EQ(state_of<MarginState>(app).margin, "0 %");
    EXPECT_EQ(state_of<MarginState>(app).markup, "0 %");
    EXPECT_EQ(state_of<RoiState>(app).profit, "0");
    EXPECT_EQ(state_of<RoiState>(app).roi, "0 %");
    EXPECT_EQ(state_of<TokenState>(app).input_cost, "$0.00");
    EXPECT_EQ(state_of<TokenState>(app).output_cost, "$0.00");
    EXPECT_EQ(state_of<TokenState>(app).total_cost, "$0.00");
    EXPECT_EQ(state_of<TokenState>(app).model, 0);
    EXPECT_EQ(state_of<ElecState>(app).daily_kwh, "0 kWh");
    EXPECT_EQ(state_of<ElecState>(app).monthly_kwh, "0 kWh");
    EXPECT_EQ(state_of<ElecState>(app).monthly_cost, "$0.00");
    EXPECT_EQ(state_of<ElecState>(app).yearly_cost, "$0.00");
    EXPECT_EQ(state_of<BeState>(app).units, "0");
    EXPECT_EQ(state_of<BeState>(app).revenue, "$0.00");

    for (const std::string* input :
         {&state_of<OhmState>(app).power, &state_of<OhmState>(app).current, &state_of<OhmState>(app).resistance, &state_of<OhmState>(app).voltage, &state_of<MarginState>(app).cost, &state_of<MarginState>(app).sell,
          &state_of<RoiState>(app).investment, &state_of<RoiState>(app).revenue, &state_of<TokenState>(app).input_tokens, &state_of<TokenState>(app).output_tokens, &state_of<ElecState>(app).watts,
          &state_of<ElecState>(app).hours, &state_of<ElecState>(app).days, &state_of<ElecState>(app).rate, &state_of<BeState>(app).fixed, &state_of<BeState>(app).price, &state_of<BeState>(app).variable})
        EXPECT_EQ(*input, "");
}

TEST(NewApp, OpensConsistentWithWhatEmptyBoxesCompute) {
    const App fresh = new_app();
    App recomputed = fresh;
    std::apply([](auto&... states) { (states.recalculate(), ...); }, recomputed.states);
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
             if constexpr (requires { Variant{std::string()}; }) {
                 if (message_name(Variant{}) == name) found = make_alternative<K>;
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
    std::size_t arrows = 0;
    for (const golden::Calculator& card : golden::kCalculators) {
        for (const golden::Widget& widget : card.widgets) arrows += widget.kind == golden::Widget::Selector ? 2 : 0;
    }
    ASSERT_EQ(all.size() + arrows, std::variant_size_v<Message>);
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
                if (C == route.card) state_at<C>(expected).recalculate();
            });

            EXPECT_EQ(route.field(after), text);
            EXPECT_TRUE(after == expected);
            for (std::size_t card : changed_cards(before, after)) EXPECT_EQ(card, route.card);
        }
    }
}

TEST(Update, ResultsFollowTheTypedInputs) {
    const App app = busy_app();
    EXPECT_EQ(state_of<OhmState>(app).power_out, "16 Watts(W)");
    EXPECT_EQ(state_of<OhmState>(app).voltage_out, "8 Volts(V)");
    EXPECT_EQ(state_of<MarginState>(app).profit, "40");
    EXPECT_EQ(state_of<MarginState>(app).margin, "40 %");
    EXPECT_EQ(state_of<MarginState>(app).markup, "66.66667 %");
    EXPECT_EQ(state_of<RoiState>(app).profit, "500");
    EXPECT_EQ(state_of<RoiState>(app).roi, "50 %");
    EXPECT_EQ(state_of<TokenState>(app).input_cost, "$7.50");
    EXPECT_EQ(state_of<TokenState>(app).output_cost, "$6.00");
    EXPECT_EQ(state_of<TokenState>(app).total_cost, "$13.50");
    EXPECT_EQ(state_of<ElecState>(app).daily_kwh, "12 kWh");
    EXPECT_EQ(state_of<ElecState>(app).monthly_kwh, "360 kWh");
    EXPECT_EQ(state_of<ElecState>(app).monthly_cost, "$43.20");
    EXPECT_EQ(state_of<ElecState>(app).yearly_cost, "$518.40");
    EXPECT_EQ(state_of<BeState>(app).units, "100");
    EXPECT_EQ(state_of<BeState>(app).revenue, "$2500.00");
}

TEST(Update, ClearingABoxGivesTheResultsOfAnEmptyBox) {
    App app = new_app();
    update(app, ElecPower{"1500"});
    update(app, ElecHours{"8"});
    update(app, ElecPower{""});
    EXPECT_EQ(state_of<ElecState>(app).watts, "");
    EXPECT_EQ(state_of<ElecState>(app).daily_kwh, "0 kWh");
    EXPECT_EQ(state_of<ElecState>(app).monthly_kwh, "0 kWh");
}

TEST(Update, TheSameTextTwiceLeavesTheStateAsAfterTheFirst) {
    App once = busy_app();
    update(once, MarginSell{"80"});
    App twice = once;
    update(twice, MarginSell{"80"});
    EXPECT_TRUE(once == twice);
    EXPECT_EQ(state_of<MarginState>(twice).margin, "25 %");  // cost 60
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
        state_of<TokenState>(app).model = c.from;
        update(app, c.press);
        EXPECT_EQ(state_of<TokenState>(app).model, c.to);
    }
}

TEST(Update, SixPressesOfOneArrowComeBackToTheFirstModel) {
    for (const Message& press : {Message{TokenNext{}}, Message{TokenPrev{}}}) {
        App app = new_app();
        std::vector<int> seen;
        for (int i = 0; i < 6; ++i) {
            update(app, press);
            seen.push_back(state_of<TokenState>(app).model);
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
    EXPECT_EQ(state_of<TokenState>(app).model, 0);
}

TEST(Update, AModelChangeRecomputesTheCostsAndTouchesNothingElse) {
    const App before = busy_app();  // model 1, 250000 and 100000 tokens
    App app = before;
    update(app, TokenNext{});
    update(app, TokenNext{});
    EXPECT_EQ(state_of<TokenState>(app).model, 3);
    EXPECT_EQ(state_of<TokenState>(app).input_cost, "$0.75");
    EXPECT_EQ(state_of<TokenState>(app).output_cost, "$1.50");
    EXPECT_EQ(state_of<TokenState>(app).total_cost, "$2.25");
    EXPECT_EQ(state_of<TokenState>(app).input_tokens, "250000");
    EXPECT_EQ(state_of<TokenState>(app).output_tokens, "100000");
    EXPECT_EQ(changed_cards(before, app), std::vector<std::size_t>{3});  // the token card alone

    update(app, TokenPrev{});
    update(app, TokenPrev{});
    EXPECT_TRUE(app == before);
}

TEST(Update, AModelChangeWithEmptyTokenBoxesKeepsZeroCosts) {
    App app = new_app();
    update(app, TokenPrev{});
    EXPECT_EQ(state_of<TokenState>(app).model, 5);
    EXPECT_EQ(state_of<TokenState>(app).input_cost, "$0.00");
    EXPECT_EQ(state_of<TokenState>(app).output_cost, "$0.00");
    EXPECT_EQ(state_of<TokenState>(app).total_cost, "$0.00");
}

}  // namespace
}  // namespace tessivo::gui
