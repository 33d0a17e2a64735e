#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calc/choice.hpp"

// What describes one calculator, written once beside it: its name and
// catalogue text, its inputs, its results and the window's card. The daemon's
// tool table, `list`, `help`, the MCP schemas, the window's card and its
// messages all come from it.
//
// `Inputs` is what the calculator computes from, `Values` what it computes
// and `State` what the window keeps of it: the texts typed and shown.
namespace tessivo {

// How a result is written: with one of the core's formats, or as a text the
// calculator gives.
enum class Format : std::uint8_t { Num, Money, Pct, Eng, Text };

template <class Inputs, class State>
struct CalculatorInput {
    std::string_view name;     // the request member, as `help` lists it
    std::string_view meaning;  // what it is, and in what unit
    // A number: the member of the inputs it fills, its value when it is
    // absent or unreadable, and the box the window reads it from, with the
    // caption above the box.
    double Inputs::*number = nullptr;
    double fallback = 0;
    std::string_view caption = {};
    std::string State::*box = nullptr;
    // Or a choice: a row of a fixed table, named in a request by its text and
    // stepped through with the arrows of the card's selector (calc/choice.hpp).
    ChoiceInput<Inputs, State> choice = {};
};

template <class Values, class State>
struct CalculatorResult {
    std::string_view name;  // the reply member; the window calls it the same, spelt out
    Format format;
    std::string_view unit = {};  // for Format::Eng
    std::string_view meaning = {};
    // The member of the values it shows: a number for every format but Text,
    // a text for Text.
    double Values::*number = nullptr;
    std::string_view Values::*text = nullptr;
    // Where the window keeps its text; none for a result the card shows otherwise.
    std::string State::*shown = nullptr;
    // A Text that is always the display name of a row of the calculator's
    // choice, which the reply may write without escaping.
    bool row_name = false;
};

// A case the calculator computes a result for that has no defined value, such
// as a division by zero shown as 0: when it applies, and the note that says
// why, for a reader who would otherwise take the result for a fact.
template <class Inputs, class Values>
struct CalculatorNote {
    bool (*applies)(const Inputs& inputs, const Values& values) = nullptr;
    std::string_view text;
};

// One note as it is written: `subject` (a result's or an input's name, or
// nothing) followed by `text`.
struct NoteText {
    std::string_view subject;
    std::string_view text;
    bool operator==(const NoteText&) const = default;
};

// The notes of one result, at most kMaxNotes of them: a calculator's own and
// one for each input or result that is not finite.
class Notes {
public:
    static constexpr std::size_t kMaxNotes = 12;
    Notes() {}  // the items only as they are added: most results have none
    void add(NoteText note) {
        if (count_ < kMaxNotes) items_[count_++] = note;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const NoteText* begin() const { return items_; }
    const NoteText* end() const { return items_ + count_; }

private:
    std::size_t count_ = 0;
    union {
        NoteText items_[kMaxNotes];
    };
};

// What the generic notes say after the name of an input or result that is not finite.
inline constexpr std::string_view kInfiniteResultNote = " is beyond the range of a double: shown as inf";
inline constexpr std::string_view kNanResultNote = " has no value (such as infinity times 0): shown as NaN";
inline constexpr std::string_view kNonFiniteInputNote = " is not a finite number: the results have no defined value";

enum class Column : std::uint8_t { Left, Right };

// One widget of a card, below its title and description.
template <class State>
struct CardItem {
    enum class Kind : std::uint8_t { Block, Row, Selector };
    Kind kind;
    // Block: the box of a number input, and the result shown beside it (none:
    // nothing is ever shown there). Row: the result it shows, beside `caption`.
    std::string State::*box = nullptr;
    std::string State::*shown = nullptr;
    std::string_view caption = {};
};

// A caption above a box, and a result beside the box.
template <class State>
constexpr CardItem<State> block(std::string State::*box, std::string State::*beside = nullptr) {
    return {CardItem<State>::Kind::Block, box, beside, {}};
}
// A caption and a result side by side.
template <class State>
constexpr CardItem<State> output_row(std::string_view caption, std::string State::*shown) {
    return {CardItem<State>::Kind::Row, nullptr, shown, caption};
}
// The two arrows around the name of the selected row of a table.
template <class State>
constexpr CardItem<State> selector() {
    return {CardItem<State>::Kind::Selector};
}

template <class State>
struct Card {
    std::string_view key;  // what its widgets' keys begin with: "ohm" for ohm.power
    std::string_view title;
    std::string_view description;
    Column column;
    std::span<const CardItem<State>> items;
};

template <class InputsT, class ValuesT, class StateT>
struct Calculator {
    using Inputs = InputsT;
    using Values = ValuesT;
    using State = StateT;
    using Input = CalculatorInput<Inputs, State>;
    using Result = CalculatorResult<Values, State>;
    using Item = CardItem<State>;
    using Note = CalculatorNote<Inputs, Values>;

    std::string_view name;         // the tool's name
    std::string_view description;  // its line in the catalogue
    std::span<const Input> inputs;    // in the order `help` lists them
    std::span<const Result> results;  // in any order: the reply is written in key order
    Values (*compute)(const Inputs&);
    // Inputs it refuses to compute from, and the reason the daemon gives
    // (both or neither); the window shows the results of zero values instead.
    // None for most.
    bool (*accepts)(const Inputs&) = nullptr;
    std::string_view refusal = {};
    Card<State> card;
    // Its results without a defined value, each with its note; the inputs and
    // results that are not finite get theirs without being listed here.
    std::span<const Note> notes = {};
};

// The result's text for these values.
template <class Values, class State>
std::string formatted(const CalculatorResult<Values, State>& result, const Values& values);

// The notes of the values computed from these inputs: each of the
// calculator's own notes that applies, in its order, then one for each number
// input and each number result that is not finite. None for a defined result.
template <class Inputs, class Values, class State>
Notes notes_of(const Calculator<Inputs, Values, State>& calculator, const Inputs& inputs, const Values& values);
// The same, added to `notes`.
template <class Inputs, class Values, class State>
void add_notes(const Calculator<Inputs, Values, State>& calculator, const Inputs& inputs, const Values& values,
               Notes& notes);

// The inputs the window's boxes (and the selected row of a choice) give, each box read
// with `parse_num` and its fallback.
template <class Inputs, class Values, class State>
Inputs inputs_of(const Calculator<Inputs, Values, State>& calculator, const State& state);

// What the window's recalculate does for every calculator: reads each input
// from its box (or the selected row), computes, and writes every result the
// state keeps in its format.
template <class Inputs, class Values, class State>
void recalculate(const Calculator<Inputs, Values, State>& calculator, State& state);

// The table of the calculator's choice input; none when no input is a choice.
template <class Inputs, class Values, class State>
constexpr const ChoiceTable* choice_table_of(const Calculator<Inputs, Values, State>& calculator) {
    for (const auto& input : calculator.inputs) {
        if (input.choice.present) return input.choice.table;
    }
    return nullptr;
}

namespace description_checks {
struct Problem;
}

// The first rule the description breaks, as a sentence naming the calculator
// and the input, result or card item; empty when it holds together (each
// input a number with its box or a choice with its selector; each result a
// number or, for Text, a text; every box, selector and kept result on the card
// exactly once; no name twice). Evaluated at compile time, where it cannot
// look at the functions.
template <class Inputs, class Values, class State>
constexpr description_checks::Problem problem_in(const Calculator<Inputs, Values, State>& calculator);

template <class Inputs, class Values, class State>
constexpr bool well_formed(const Calculator<Inputs, Values, State>& calculator);

}  // namespace tessivo

#include "calc/calculator_impl.hpp"
#include "calc/calculator_check.hpp"
