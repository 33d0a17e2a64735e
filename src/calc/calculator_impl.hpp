#pragma once
// The templates of calculator.hpp, which includes this at its end.
#include <cstddef>

#include "calc/formats.hpp"
#include "calc/number_text.hpp"

namespace tessivo {

template <class Values, class State>
std::string formatted(const CalculatorResult<Values, State>& result, const Values& values) {
    switch (result.format) {
    case Format::Num: return fmt_num(values.*result.number);
    case Format::Money: return fmt_money(values.*result.number);
    case Format::Pct: return fmt_pct(values.*result.number);
    case Format::Eng: return fmt_eng(values.*result.number, result.unit);
    case Format::Text: break;
    }
    return std::string(values.*result.text);
}

template <class Inputs, class Values, class State>
Inputs inputs_of(const Calculator<Inputs, Values, State>& calculator, const State& state) {
    Inputs inputs{};
    for (const auto& input : calculator.inputs) {
        if (input.number) {
            inputs.*input.number = parse_num(state.*input.box, input.fallback);
        } else {
            inputs.*input.model = state.*input.selected;
        }
    }
    return inputs;
}

template <class Inputs, class Values, class State>
void recalculate(const Calculator<Inputs, Values, State>& calculator, State& state) {
    const Inputs inputs = inputs_of(calculator, state);
    const bool refused = calculator.accepts && !calculator.accepts(inputs);
    const Values values = refused ? Values{} : calculator.compute(inputs);
    for (const auto& result : calculator.results) {
        if (result.shown) state.*result.shown = formatted(result, values);
    }
}

namespace description_checks {

template <class State>
constexpr int blocks_of(const Card<State>& card, std::string State::*box) {
    int times = 0;
    for (const auto& item : card.items) times += item.kind == CardItem<State>::Kind::Block && item.box == box;
    return times;
}

template <class State>
constexpr int places_of(const Card<State>& card, std::string State::*shown) {
    int times = 0;
    for (const auto& item : card.items) {
        times += item.kind != CardItem<State>::Kind::Selector && item.shown == shown;
    }
    return times;
}

}  // namespace description_checks

template <class Inputs, class Values, class State>
constexpr bool well_formed(const Calculator<Inputs, Values, State>& calculator) {
    using Kind = typename CardItem<State>::Kind;
    using namespace description_checks;
    const auto& card = calculator.card;
    // Not its functions: a function's address is no constant to every build
    // (the sanitizers' builds let it be null); the tests look at those.
    if (calculator.name.empty() || calculator.description.empty()) return false;
    if (card.key.empty() || card.title.empty() || card.description.empty()) return false;

    std::size_t boxes = 0, models = 0;
    for (std::size_t i = 0; i < calculator.inputs.size(); ++i) {
        const auto& input = calculator.inputs[i];
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = calculator.inputs[j];
            if (earlier.name == input.name || (input.box && earlier.box == input.box)) return false;
        }
        const bool number = input.number && input.box && !input.caption.empty() && !input.model && !input.selected;
        const bool model = input.model && input.selected && !input.number && !input.box && input.caption.empty();
        if (!number && !model) return false;
        // Each box on the card once, in a block of its own.
        if (number && blocks_of(card, input.box) != 1) return false;
        boxes += number;
        models += model;
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < calculator.results.size(); ++i) {
        const auto& result = calculator.results[i];
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = calculator.results[j];
            if (earlier.name == result.name || (result.shown && earlier.shown == result.shown)) return false;
        }
        if (result.name.empty() || result.meaning.empty()) return false;
        // A text result is fed only a text, a formatted one only a number.
        if (result.format == Format::Text ? (!result.text || result.number) : (!result.number || result.text)) {
            return false;
        }
        if ((result.format == Format::Eng) == result.unit.empty()) return false;
        if (result.row_name && result.format != Format::Text) return false;
        // Each result the state keeps is on the card once, beside a box or in a row.
        if (result.shown && places_of(card, result.shown) != 1) return false;
        kept += result.shown != nullptr;
    }

    // And nothing else is: as many blocks as boxes, results shown as kept,
    // one selector for the one model input.
    std::size_t blocks = 0, shown = 0, selectors = 0;
    for (const auto& item : card.items) {
        if (item.kind == Kind::Row && (item.caption.empty() || !item.shown)) return false;
        blocks += item.kind == Kind::Block;
        selectors += item.kind == Kind::Selector;
        shown += item.kind != Kind::Selector && item.shown != nullptr;
    }
    return blocks == boxes && shown == kept && selectors == models && models <= 1;
}

}  // namespace tessivo
