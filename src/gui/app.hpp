#pragma once
#include <tuple>

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/margin.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"
#include "gui/message.hpp"

namespace tessivo::gui {

// The whole state of the window: the six calculators side by side, in the
// calculators' order.
struct App {
    OhmState ohm;
    MarginState margin;
    RoiState roi;
    TokenState token;
    ElecState elec;
    BeState be;

    // The same states, for code that finds one by its type.
    auto states() { return std::tie(ohm, margin, roi, token, elec, be); }
    auto states() const { return std::tie(ohm, margin, roi, token, elec, be); }

    bool operator==(const App&) const = default;
};

template <class State>
State& state_of(App& app) {
    return std::get<State&>(app.states());
}
template <class State>
const State& state_of(const App& app) {
    return std::get<const State&>(app.states());
}

// Empty inputs, the results those inputs give, and the first model selected.
App new_app();

// Stores the message's text in its field (or steps the model) and recomputes
// only the state that owns it.
void update(App& app, const Message& message);

}  // namespace tessivo::gui
