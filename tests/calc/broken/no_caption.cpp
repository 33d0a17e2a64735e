// A description with a number input that has no caption: it must not
// compile, and the compiler must say which calculator and input (see
// tests/calc/CMakeLists.txt).
#include <string>

#include "calc/calculator.hpp"

namespace {

struct In {
    double amount = 0;
};
struct Out {
    double doubled = 0;
};
struct State {
    std::string amount, doubled;
};
Out doubled(const In& in) { return {2 * in.amount}; }

using Doubler = tessivo::Calculator<In, Out, State>;

constexpr Doubler::Input kInputs[] = {
    {.name = "amount", .meaning = "an amount", .number = &In::amount, .box = &State::amount},
};
constexpr Doubler::Result kResults[] = {
    {.name = "doubled", .format = tessivo::Format::Num, .meaning = "twice the amount", .number = &Out::doubled,
     .shown = &State::doubled},
};
constexpr Doubler::Item kCard[] = {tessivo::block(&State::amount, &State::doubled)};

constexpr Doubler kDoubler{.name = "doubler",
                           .description = "Doubler \u2014 doubles an amount.",
                           .inputs = kInputs,
                           .results = kResults,
                           .compute = doubled,
                           .card = {.key = "doubler",
                                    .title = "Doubler",
                                    .description = "Doubles.",
                                    .column = tessivo::Column::Left,
                                    .items = kCard}};
static_assert(tessivo::described_well<kDoubler>);

}  // namespace
