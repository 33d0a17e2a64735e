#include "calc/calculator.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/calculators.hpp"

namespace tessivo {
namespace {

// A small calculator to take apart: two numbers in, their sum and a name out.
struct In {
    double a = 0;
    double b = 0;
};
struct Out {
    double sum = 0;
    double twice = 0;
    std::string_view name;
};
struct State {
    std::string a, b, sum, twice;
};
Out add(const In& in) { return {in.a + in.b, 2 * (in.a + in.b), "sum"}; }
bool positive(const In& in) { return in.a > 0; }

using Sum = Calculator<In, Out, State>;

// A description with arrays of its own, so that a case can change any piece of it.
struct Pieces {
    std::vector<Sum::Input> inputs{
        {.name = "a", .meaning = "first", .number = &In::a, .caption = "A", .box = &State::a},
        {.name = "b", .meaning = "second", .number = &In::b, .caption = "B", .box = &State::b},
    };
    std::vector<Sum::Result> results{
        {.name = "sum", .format = Format::Num, .meaning = "a plus b", .number = &Out::sum, .shown = &State::sum},
        {.name = "twice", .format = Format::Eng, .unit = "u", .meaning = "2 (a + b)", .number = &Out::twice,
         .shown = &State::twice},
        {.name = "name", .format = Format::Text, .meaning = "what it is", .text = &Out::name},
    };
    std::vector<Sum::Item> card{block(&State::a, &State::sum), block(&State::b),
                                output_row("Twice", &State::twice)};
    Sum described() const {
        return {.name = "sum",
                .description = "Sum \u2014 adds.",
                .inputs = inputs,
                .results = results,
                .compute = add,
                .card = {.key = "sum", .title = "Sum", .description = "Adds.", .column = Column::Left, .items = card}};
    }
};

TEST(WellFormed, RefusesEveryDescriptionThatDoesNotHoldTogether) {
    ASSERT_TRUE(well_formed(Pieces().described()));
    const std::vector<std::pair<const char*, std::function<void(Pieces&)>>> cases{
        {"a text result fed a number", [](Pieces& p) { p.results[2] = {.name = "name", .format = Format::Text,
                                                                      .meaning = "m", .number = &Out::sum}; }},
        {"a number result fed a text",
         [](Pieces& p) {
             p.results[0].number = nullptr;
             p.results[0].text = &Out::name;
         }},
        {"a unit for a plain number", [](Pieces& p) { p.results[0].unit = "u"; }},
        {"no unit for an Eng result", [](Pieces& p) { p.results[1].unit = {}; }},
        {"a model name that is a number", [](Pieces& p) { p.results[0].row_name = true; }},
        {"a result named twice", [](Pieces& p) { p.results[1].name = "sum"; }},
        {"an input named twice", [](Pieces& p) { p.inputs[1].name = "a"; }},
        {"two inputs in one box", [](Pieces& p) { p.inputs[1].box = &State::a; }},
        {"a number input without its box", [](Pieces& p) { p.inputs[0].box = nullptr; }},
        {"a box not on the card", [](Pieces& p) { p.card.erase(p.card.begin() + 1); }},
        {"a box on the card twice", [](Pieces& p) { p.card.push_back(block(&State::a)); }},
        {"a kept result shown nowhere", [](Pieces& p) { p.card.pop_back(); }},
        {"a result shown twice", [](Pieces& p) { p.card[1] = block(&State::b, &State::twice); }},
        {"a result shown that none keeps", [](Pieces& p) { p.results[0].shown = nullptr; }},
        {"a row without its caption", [](Pieces& p) { p.card[2].caption = {}; }},
        {"a model selector without a model input", [](Pieces& p) { p.card.push_back(selector<State>()); }},
    };
    for (const auto& [what, change] : cases) {
        Pieces pieces;
        change(pieces);
        EXPECT_FALSE(well_formed(pieces.described())) << what;
    }
}

// What well_formed cannot see at compile time: every calculator computes, and
// refuses inputs exactly when it gives a reason.
TEST(WellFormed, EveryCalculatorHasItsFunctions) {
    for_each_calculator([]<std::size_t C>() {
        EXPECT_NE(calculator<C>.compute, nullptr) << calculator<C>.name;
        EXPECT_EQ(calculator<C>.accepts != nullptr, !calculator<C>.refusal.empty()) << calculator<C>.name;
    });
}

TEST(Recalculate, ReadsEachBoxComputesAndWritesEachKeptResultInItsFormat) {
    Pieces pieces;
    Sum described = pieces.described();
    State state{" 1.5", "x", "", ""};
    recalculate(described, state);
    EXPECT_EQ(state.sum, "1.5");  // an unreadable box takes its fallback
    EXPECT_EQ(state.twice, "3 u");
    pieces.inputs[1].fallback = 10;
    described = pieces.described();
    recalculate(described, state);
    EXPECT_EQ(state.sum, "11.5");

    // Refused inputs show what zero values give.
    described.accepts = positive;
    described.refusal = "a must be positive";
    state.a = "-1";
    recalculate(described, state);
    EXPECT_EQ(state.sum, "0");
    EXPECT_EQ(state.twice, "0 u");
}

}  // namespace
}  // namespace tessivo
