// The notes of results without a defined value: declared beside each
// calculator, computed from its inputs and values, and listed in the README.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculators.hpp"
#include "calculator_goldens.hpp"

namespace tessivo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

template <class Described>
std::vector<std::string> notes_for(const Described& described, const typename Described::Inputs& inputs) {
    std::vector<std::string> texts;
    for (const NoteText& note : notes_of(described, inputs, described.compute(inputs))) {
        texts.push_back(std::string(note.subject) + std::string(note.text));
    }
    return texts;
}

const std::vector<std::string_view>& golden_notes(std::string_view tool) {
    for (const auto& calculator : golden::kCalculators) {
        if (calculator.tool == tool) return calculator.notes;
    }
    static const std::vector<std::string_view> kNone;
    return kNone;
}

std::string golden_note(std::string_view tool, std::size_t index) { return std::string(golden_notes(tool).at(index)); }

TEST(Notes, EachCalculatorDeclaresTheGoldenOnes) {
    for_each_calculator([]<std::size_t C>() {
        SCOPED_TRACE(calculator<C>.name);
        std::vector<std::string_view> declared;
        for (const auto& note : calculator<C>.notes) {
            EXPECT_NE(note.applies, nullptr);
            declared.push_back(note.text);
        }
        EXPECT_EQ(declared, golden_notes(calculator<C>.name));
    });
}

TEST(Notes, OhmNotesTooFewAndDisagreeingValues) {
    const std::string too_few = golden_note("ohm", 0), disagree = golden_note("ohm", 1);
    struct Case {
        OhmValues given;
        std::vector<std::string> notes;
    };
    const std::vector<Case> cases = {
        {{.current = 2, .resistance = 4}, {}},
        {{}, {too_few}},
        {{.current = 3}, {too_few}},
        {{.power = 0, .resistance = 0, .voltage = 12}, {too_few}},  // an explicit 0 is not given
        {{.current = 2, .resistance = 4, .voltage = 100}, {disagree}},
        {{.current = 2, .resistance = 4, .voltage = 8}, {}},  // three that agree
        {{.power = 16, .current = 2, .resistance = 4, .voltage = 8}, {}},
        // 0.1 A through 0.3 Ω is 0.030000000000000002 V: the same as shown.
        {{.current = 0.1, .resistance = 0.3, .voltage = 0.03}, {}},
        {{.power = 50, .current = 2, .voltage = 5}, {disagree}},
        {{.power = 1, .resistance = 2, .voltage = 3}, {disagree}},
        {{.current = 1e200, .resistance = 1e200}, {"power" + std::string(golden::kInfiniteNote),
                                                    "voltage" + std::string(golden::kInfiniteNote)}},
        // As the window may read them: words for numbers.
        {{.current = kInf, .resistance = 4},
         {"current is not a finite number: the results have no defined value",
          "power" + std::string(golden::kInfiniteNote), "current" + std::string(golden::kInfiniteNote),
          "voltage" + std::string(golden::kInfiniteNote)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notes_for(kOhm, c.given), c.notes)
            << c.given.power << " W, " << c.given.current << " A, " << c.given.resistance << " Ohm, " << c.given.voltage
            << " V";
    }
}

TEST(Notes, BusinessDivisionsByZeroAndAnUnreachedBreakEven) {
    const std::string no_margin = golden_note("margin", 0), no_markup = golden_note("margin", 1);
    const std::string no_roi = golden_note("roi", 0), never = golden_note("break_even", 0);
    struct Case {
        std::vector<std::string> found, expected;
    };
    const std::vector<Case> cases = {
        {notes_for(kMargin, {.cost = 60, .sell = 100}), {}},
        {notes_for(kMargin, {.cost = 50, .sell = 0}), {no_margin}},
        {notes_for(kMargin, {.cost = 0, .sell = 50}), {no_markup}},
        {notes_for(kMargin, {.cost = -0.0, .sell = 0}), {no_margin, no_markup}},
        {notes_for(kMargin, {.cost = 10, .sell = std::nan("")}),
         {"sell is not a finite number: the results have no defined value", "profit" + std::string(golden::kNanNote),
          "margin" + std::string(golden::kNanNote), "markup" + std::string(golden::kNanNote)}},
        {notes_for(kRoi, {.investment = 1000, .revenue = 1500}), {}},
        {notes_for(kRoi, {.investment = 0, .revenue = 100}), {no_roi}},
        {notes_for(kRoi, {.investment = -1000, .revenue = 100}), {}},
        {notes_for(kBreakEven, {.fixed = 1000, .price = 50, .variable = 30}), {}},
        {notes_for(kBreakEven, {.fixed = 1000, .price = 20, .variable = 20}), {never}},
        {notes_for(kBreakEven, {.fixed = 1000, .price = 10, .variable = 15}), {never}},
        {notes_for(kBreakEven, {.fixed = 0, .price = 10, .variable = 15}), {}},  // nothing to cover
        {notes_for(kBreakEven, {.fixed = 0, .price = 0, .variable = 0}), {}},
        {notes_for(kBreakEven, {.fixed = 500, .price = 0, .variable = 0}), {never}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}

TEST(Notes, RunningCostsOnlyForValuesThatAreNotFinite) {
    EXPECT_EQ(notes_for(kElectricity, {.watts = 350, .hours = 24, .days = 0, .rate = 0.12}),
              std::vector<std::string>{});
    // Infinity times a rate of 0.
    EXPECT_EQ(notes_for(kElectricity, {.watts = 1e308, .hours = 10}),
              (std::vector<std::string>{"daily_kwh" + std::string(golden::kInfiniteNote),
                                        "monthly_kwh" + std::string(golden::kInfiniteNote),
                                        "monthly_cost" + std::string(golden::kNanNote),
                                        "yearly_cost" + std::string(golden::kNanNote)}));
    EXPECT_EQ(notes_for(kTokenCost, {.model = 4, .input_tokens = 1.7e308, .output_tokens = -1.7e308}),
              std::vector<std::string>{});
}

// The README lists every note a calculator declares, word for word.
TEST(Notes, TheReadmeListsEachOne) {
    std::ifstream file(TESSIVO_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    for (const auto& calculator : golden::kCalculators) {
        for (std::string_view note : calculator.notes) {
            EXPECT_NE(text.str().find(note), std::string::npos) << note << " (run tools/docs)";
        }
    }
    EXPECT_NE(text.str().find(golden::kInfiniteNote), std::string::npos);
    EXPECT_NE(text.str().find(golden::kNanNote), std::string::npos);
}

}  // namespace
}  // namespace tessivo
