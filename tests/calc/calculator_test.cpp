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
    std::string_view line = "Sum \u2014 adds.";
    std::string_view key = "sum";
    Sum described() const {
        return {.name = "sum",
                .description = line,
                .inputs = inputs,
                .results = results,
                .compute = add,
                .card = {.key = key, .title = "Sum", .description = "Adds.", .column = Column::Left, .items = card}};
    }
};

// Each broken rule is refused with its own sentence, which names the
// calculator and the input, result or card item at fault.
TEST(WellFormed, RefusesEveryDescriptionThatDoesNotHoldTogetherAndSaysWhy) {
    ASSERT_EQ(problem_in(Pieces().described()).view(), "");
    ASSERT_TRUE(well_formed(Pieces().described()));
    struct Case {
        const char* what;
        std::function<void(Pieces&)> change;
        const char* says;
    };
    const std::vector<Case> cases{
        {"a text result fed a number",
         [](Pieces& p) { p.results[2] = {.name = "name", .format = Format::Text, .meaning = "m", .number = &Out::sum}; },
         "sum: result \"name\" is a Text, so it shows a text member"},
        {"a number result fed a text",
         [](Pieces& p) {
             p.results[0].number = nullptr;
             p.results[0].text = &Out::name;
         },
         "sum: result \"sum\" is formatted from a number"},
        {"a unit for a plain number", [](Pieces& p) { p.results[0].unit = "u"; },
         "sum: result \"sum\" has a .unit but is not Format::Eng"},
        {"no unit for an Eng result", [](Pieces& p) { p.results[1].unit = {}; },
         "sum: result \"twice\" is Format::Eng without its .unit"},
        {"a row name that is a number", [](Pieces& p) { p.results[0].row_name = true; },
         "sum: result \"sum\" is a row's name (.row_name) but not a Text"},
        {"a row name without a choice", [](Pieces& p) { p.results[2].row_name = true; },
         "sum: result \"name\" is a row's name (.row_name) but no input is a choice"},
        {"a result without meaning", [](Pieces& p) { p.results[1].meaning = {}; },
         "sum: result \"twice\" has no meaning"},
        {"a result named twice", [](Pieces& p) { p.results[1].name = "sum"; }, "sum: result \"sum\" is named twice"},
        {"two results in one field", [](Pieces& p) { p.results[1].shown = &State::sum; },
         "sum: results \"sum\" and \"twice\" are kept in one field"},
        {"an input named twice", [](Pieces& p) { p.inputs[1].name = "a"; }, "sum: input \"a\" is named twice"},
        {"two inputs in one box", [](Pieces& p) { p.inputs[1].box = &State::a; },
         "sum: inputs \"a\" and \"b\" read one box"},
        {"a number input without its box", [](Pieces& p) { p.inputs[0].box = nullptr; },
         "sum: input \"a\" is a number without the box"},
        {"a number input without its caption", [](Pieces& p) { p.inputs[0].caption = {}; },
         "sum: input \"a\" is a number without the caption"},
        {"an input filling nothing", [](Pieces& p) { p.inputs[1].number = nullptr; },
         "sum: input \"b\" fills nothing"},
        {"a box not on the card", [](Pieces& p) { p.card.erase(p.card.begin() + 1); },
         "sum: input \"b\" has its box in 0 blocks of the card, not in one"},
        {"a box on the card twice", [](Pieces& p) { p.card.push_back(block(&State::a)); },
         "sum: input \"a\" has its box in 2 blocks of the card, not in one"},
        {"a kept result shown nowhere", [](Pieces& p) { p.card.pop_back(); },
         "sum: result \"twice\" is kept by the state (.shown) and on the card 0 times, not once"},
        {"a result shown twice", [](Pieces& p) { p.card[1] = block(&State::b, &State::twice); },
         "sum: result \"twice\" is kept by the state (.shown) and on the card 2 times, not once"},
        {"a result shown that none keeps", [](Pieces& p) { p.results[0].shown = nullptr; },
         "sum: card item 1 shows a field of the state that no result keeps"},
        {"a row without its caption", [](Pieces& p) { p.card[2].caption = {}; },
         "sum: card item 3 is an output row without a caption"},
        {"a selector without a row input", [](Pieces& p) { p.card.push_back(selector<State>()); },
         "sum: the card has 1 selectors for 0 choice inputs"},
        {"a catalogue line without its title", [](Pieces& p) { p.line = "Sum adds."; },
         "sum: the catalogue line (.description) holds an em dash (U+2014) between spaces not exactly once"},
        {"a catalogue line with two", [](Pieces& p) { p.line = "Sum \u2014 adds \u2014 twice."; },
         "sum: the catalogue line (.description) holds an em dash"},
        {"a card without its key", [](Pieces& p) { p.key = {}; }, "sum: the card has no .key"},
    };
    for (const auto& [what, change, says] : cases) {
        Pieces pieces;
        change(pieces);
        const Sum described = pieces.described();
        EXPECT_FALSE(well_formed(described)) << what;
        EXPECT_TRUE(problem_in(described).view().starts_with(says)) << what << ": " << problem_in(described).view();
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
