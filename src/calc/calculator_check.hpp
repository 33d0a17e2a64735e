#pragma once
// Whether a calculator's description holds together, checked when compiling.
// calculator.hpp includes this at its end.
//
// Each rule a description can break has its own sentence, naming the
// calculator and the input, result or card item at fault. `described_well`
// makes the compiler print that sentence: it is the template argument of the
// `CalculatorDescription` whose assertion fails ("In instantiation of
// 'struct ...CalculatorDescription<...Problem{"ohm: input \"power\" ...", 44}>'").
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace tessivo {

namespace description_checks {

// The first broken rule, in words; empty when every rule holds. A plain
// aggregate, so that it can be a template argument the compiler prints.
struct Problem {
    char text[240]{};
    std::size_t size = 0;

    constexpr bool none() const { return size == 0; }
    constexpr std::string_view view() const { return {text, size}; }
};

// A piece of a sentence: a text or a count.
struct Piece {
    std::string_view text;
    std::size_t count = 0;
    bool is_count = false;

    constexpr Piece(std::string_view piece) : text(piece) {}
    constexpr Piece(const char* piece) : text(piece) {}
    constexpr Piece(std::size_t number) : count(number), is_count(true) {}
    constexpr Piece(int number) : count(static_cast<std::size_t>(number)), is_count(true) {}
};

// The pieces written one after the other, cut at the end of the room.
constexpr Problem say(std::initializer_list<Piece> pieces) {
    Problem problem;
    const auto put = [&problem](char c) {
        if (problem.size < sizeof problem.text) problem.text[problem.size++] = c;
    };
    for (const Piece& piece : pieces) {
        if (!piece.is_count) {
            for (char c : piece.text) put(c);
            continue;
        }
        char digits[20]{};
        std::size_t n = 0, count = piece.count;
        do {
            digits[n++] = static_cast<char>('0' + count % 10);
            count /= 10;
        } while (count != 0);
        while (n > 0) put(digits[--n]);
    }
    return problem;
}

// What separates the tool's title from the rest of its catalogue line: an MCP
// client shows the text before it as the tool's title.
inline constexpr std::string_view kTitleEnd = " \u2014 ";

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

constexpr std::size_t times_in(std::string_view text, std::string_view part) {
    std::size_t times = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++times;
    }
    return times;
}

template <class Inputs, class State>
constexpr Problem input_problem(std::string_view calculator, const CalculatorInput<Inputs, State>& input,
                                const Card<State>& card) {
    const auto about = [&](std::string_view what) {
        return say({calculator, ": input \"", input.name, "\" ", what});
    };
    if (input.name.empty()) return say({calculator, ": an input has no name (its request member)"});
    if (input.meaning.empty()) return about("has no meaning, which `help` and the MCP schema show");
    // Its flag, not its table or functions: no address is a constant to
    // every build; choice_input() gives them all together.
    const bool choice = input.choice.present;
    if (input.number) {
        if (choice) return about("is both a number (.number) and a choice (.choice)");
        if (!input.box) return about("is a number without the box the window reads it from (.box)");
        if (input.caption.empty()) return about("is a number without the caption above its box (.caption)");
        const int blocks = blocks_of(card, input.box);
        if (blocks != 1) return about(say({"has its box in ", blocks, " blocks of the card, not in one"}).view());
        return {};
    }
    if (!choice) {
        return about("fills nothing: give it .number (and .box) or .choice = choice_input<&Inputs::row, "
                     "&State::row>()");
    }
    if (input.box || !input.caption.empty()) return about("is a choice, which has no box or caption");
    return {};
}

template <class Values, class State>
constexpr Problem result_problem(std::string_view calculator, const CalculatorResult<Values, State>& result,
                                 const Card<State>& card) {
    const auto about = [&](std::string_view what) {
        return say({calculator, ": result \"", result.name, "\" ", what});
    };
    if (result.name.empty()) return say({calculator, ": a result has no name (its reply member)"});
    if (result.meaning.empty()) return about("has no meaning, which the MCP schema shows");
    if (result.format == Format::Text) {
        if (!result.text || result.number) return about("is a Text, so it shows a text member (.text), no number");
    } else if (!result.number || result.text) {
        return about("is formatted from a number, so it shows a number member (.number), no text");
    }
    if (result.format == Format::Eng && result.unit.empty()) return about("is Format::Eng without its .unit");
    if (result.format != Format::Eng && !result.unit.empty()) return about("has a .unit but is not Format::Eng");
    if (result.row_name && result.format != Format::Text) return about("is a row's name (.row_name) but not a Text");
    if (result.shown) {
        const int places = places_of(card, result.shown);
        if (places != 1) {
            return about(say({"is kept by the state (.shown) and on the card ", places, " times, not once"}).view());
        }
    }
    return {};
}

// Whether some input's box, or some result's field, is this one.
template <class Inputs, class Values, class State>
constexpr bool some_input_has_box(const Calculator<Inputs, Values, State>& calculator, std::string State::*box) {
    for (const auto& input : calculator.inputs) {
        if (input.number && input.box == box) return true;
    }
    return false;
}
template <class Inputs, class Values, class State>
constexpr bool some_result_keeps(const Calculator<Inputs, Values, State>& calculator, std::string State::*shown) {
    for (const auto& result : calculator.results) {
        if (result.shown == shown) return true;
    }
    return false;
}

}  // namespace description_checks

template <class Inputs, class Values, class State>
constexpr description_checks::Problem problem_in(const Calculator<Inputs, Values, State>& calculator) {
    using namespace description_checks;
    using Kind = typename CardItem<State>::Kind;
    const std::string_view name = calculator.name;
    const auto& card = calculator.card;
    // Not its functions: a function's address is no constant to every build
    // (the sanitizers' builds let it be null); the tests look at those.
    if (name.empty()) return say({"a calculator has no name (.name, its tool's name); its card is \"", card.title, "\""});
    if (calculator.description.empty()) return say({name, ": no catalogue line (.description)"});
    if (times_in(calculator.description, kTitleEnd) != 1 || calculator.description.starts_with(kTitleEnd)) {
        return say({name, ": the catalogue line (.description) holds an em dash (U+2014) between spaces not exactly "
                          "once, after a title: MCP shows the text before it as the tool's title"});
    }
    if (card.key.empty()) return say({name, ": the card has no .key, which its widgets' keys begin with"});
    if (card.title.empty()) return say({name, ": the card has no .title"});
    if (card.description.empty()) return say({name, ": the card has no .description"});
    for (std::size_t i = 0; i < calculator.notes.size(); ++i) {
        if (calculator.notes[i].text.empty()) return say({name, ": note ", i + 1, " has no .text"});
    }

    std::size_t rows = 0;
    for (std::size_t i = 0; i < calculator.inputs.size(); ++i) {
        const auto& input = calculator.inputs[i];
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = calculator.inputs[j];
            if (earlier.name == input.name) return say({name, ": input \"", input.name, "\" is named twice"});
            if (input.box && earlier.box == input.box) {
                return say({name, ": inputs \"", earlier.name, "\" and \"", input.name, "\" read one box"});
            }
        }
        if (const Problem problem = input_problem(name, input, card); !problem.none()) return problem;
        rows += input.choice.present;
    }
    if (rows > 1) {
        return say({name, ": ", rows, " inputs are choices; the window steps the one of its selector, so "
                                      "there is at most one"});
    }

    for (std::size_t i = 0; i < calculator.results.size(); ++i) {
        const auto& result = calculator.results[i];
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = calculator.results[j];
            if (earlier.name == result.name) return say({name, ": result \"", result.name, "\" is named twice"});
            if (result.shown && earlier.shown == result.shown) {
                return say({name, ": results \"", earlier.name, "\" and \"", result.name, "\" are kept in one field"});
            }
        }
        if (const Problem problem = result_problem(name, result, card); !problem.none()) return problem;
        if (result.row_name && rows == 0) {
            return say({name, ": result \"", result.name, "\" is a row's name (.row_name) but no input is a choice"});
        }
    }

    // And the card shows nothing else: blocks for the inputs' boxes, results
    // the state keeps, one selector for the one choice.
    std::size_t selectors = 0;
    for (std::size_t i = 0; i < card.items.size(); ++i) {
        const auto& item = card.items[i];
        const auto about = [&](std::string_view what) { return say({name, ": card item ", i + 1, " ", what}); };
        switch (item.kind) {
        case Kind::Block:
            if (!some_input_has_box(calculator, item.box)) return about("is a block for a box no number input reads");
            break;
        case Kind::Row:
            if (item.caption.empty()) return about("is an output row without a caption");
            if (!item.shown) return about("is an output row that shows no result");
            break;
        case Kind::Selector: ++selectors; break;
        }
        if (item.kind != Kind::Selector && item.shown && !some_result_keeps(calculator, item.shown)) {
            return about("shows a field of the state that no result keeps (.shown)");
        }
    }
    if (selectors != rows) {
        return say({name, ": the card has ", selectors, " selectors for ", rows, " choice inputs"});
    }
    return {};
}

template <class Inputs, class Values, class State>
constexpr bool well_formed(const Calculator<Inputs, Values, State>& calculator) {
    return problem_in(calculator).none();
}

// Fails to compile with the description's problem as its template argument.
template <description_checks::Problem problem>
struct CalculatorDescription {
    static_assert(problem.none(),
                  "the calculator description breaks the rule in the text of CalculatorDescription<Problem{...}> "
                  "above (README.md, \"Adding a calculator\", lists the rules)");
    static constexpr bool holds = true;
};

// static_assert(described_well<kPercentChange>) beside a description.
template <const auto& calculator>
inline constexpr bool described_well = CalculatorDescription<problem_in(calculator)>::holds;

}  // namespace tessivo
