#pragma once
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "calc/calculators.hpp"
#include "gui/message.hpp"

namespace tessivo::gui {

template <class Calculators>
struct StatesOf;
template <std::size_t... C>
struct StatesOf<std::index_sequence<C...>> {
    using type = std::tuple<typename std::remove_cvref_t<decltype(calculator<C>)>::State...>;
};

// Each calculator's state, in the calculators' order.
using CalculatorStates = typename StatesOf<std::make_index_sequence<kCalculatorCount>>::type;

// The whole state of the window: the calculators' states side by side.
struct App {
    CalculatorStates states;

    bool operator==(const App&) const = default;
};

// The state of calculator C.
template <std::size_t C>
auto& state_at(App& app) {
    return std::get<C>(app.states);
}
template <std::size_t C>
const auto& state_at(const App& app) {
    return std::get<C>(app.states);
}

// The state of type State, for code that finds one by its type.
template <class State>
State& state_of(App& app) {
    return std::get<State>(app.states);
}
template <class State>
const State& state_of(const App& app) {
    return std::get<State>(app.states);
}

// Empty inputs, the results those inputs give, and each choice's first row selected.
App new_app();

// Stores the message's text in its box (or steps the choice) and recomputes
// only the state that owns it.
void update(App& app, const Message& message);

}  // namespace tessivo::gui
