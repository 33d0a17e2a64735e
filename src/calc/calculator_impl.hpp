/*
 * Carries a calculator from typed text to shown text by walking its description: boxes become
 * inputs, inputs become values, and values become result texts and notes. Fields are reached
 * through member pointers, so the code relies on the description checks for which pointers are
 * set. recalculate runs the path on a window state, while notes_of and add_notes start from inputs
 * and values already made.
 */
#pragma once
// The templates of calculator.hpp, which includes this at its end.
#include <cmath>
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
    // Only a Text gets here: the checks give it a text pointer and no number pointer, so it must
    // not be read as a number above.
    return std::string(values.*result.text);
}

template <class Inputs, class Values, class State>
Notes notes_of(const Calculator<Inputs, Values, State>& calculator, const Inputs& inputs, const Values& values) {
    Notes notes;
    add_notes(calculator, inputs, values, notes);
    return notes;
}

template <class Inputs, class Values, class State>
void add_notes(const Calculator<Inputs, Values, State>& calculator, const Inputs& inputs, const Values& values,
               Notes& notes) {
    for (const auto& note : calculator.notes) {
        if (note.applies(inputs, values)) notes.add({{}, note.text});
    }
    for (const auto& input : calculator.inputs) {
        if (input.number && !std::isfinite(inputs.*input.number)) notes.add({input.name, kNonFiniteInputNote});
    }
    for (const auto& result : calculator.results) {
        // A Text has no number pointer to follow.
        if (result.format == Format::Text) continue;
        const double value = values.*result.number;
        if (std::isnan(value)) {
            notes.add({result.name, kNanResultNote});
        } else if (std::isinf(value)) {
            notes.add({result.name, kInfiniteResultNote});
        }
    }
}

template <class Inputs, class Values, class State>
Inputs inputs_of(const Calculator<Inputs, Values, State>& calculator, const State& state) {
    Inputs inputs{};
    for (const auto& input : calculator.inputs) {
        if (input.number) {
            inputs.*input.number = parse_num(state.*input.box, input.fallback);
        } else {
            // The row goes through the ChoiceRow type on both sides, so its index stays within the
            // table.
            input.choice.enter(inputs, input.choice.selected(state));
        }
    }
    return inputs;
}

template <class Inputs, class Values, class State>
void recalculate(const Calculator<Inputs, Values, State>& calculator, State& state) {
    const Inputs inputs = inputs_of(calculator, state);
    // Without an accepts function nothing is refused. Refused inputs never reach compute; default
    // Values are formatted instead, which for electricity means four zeros.
    const bool refused = calculator.accepts && !calculator.accepts(inputs);
    const Values values = refused ? Values{} : calculator.compute(inputs);
    for (const auto& result : calculator.results) {
        if (result.shown) state.*result.shown = formatted(result, values);
    }
}

}  // namespace tessivo
