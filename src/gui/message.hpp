#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "calc/calculators.hpp"

// Every user action the window knows, made from the calculators'
// descriptions: an edit of a box is (calculator, input, text), a press of a
// selector's arrow (calculator, choice, direction). A new calculator adds
// none by hand.
namespace tessivo::gui {

// An edit of the box of number input I of calculator C: its whole new text.
template <std::size_t C, std::size_t I>
struct Edit {
    static constexpr std::size_t kCalculator = C;
    static constexpr std::size_t kInput = I;
    std::string text;
    bool operator==(const Edit&) const = default;
};

// Which arrow of a selector was pressed: the back arrow steps back.
enum class Direction : std::int8_t { Back = -1, Forward = +1 };

// A press of an arrow of the selector of choice input I of calculator C.
template <std::size_t C, std::size_t I, Direction D>
struct Step {
    static constexpr std::size_t kCalculator = C;
    static constexpr std::size_t kInput = I;
    static constexpr Direction kDirection = D;
    bool operator==(const Step&) const = default;
};

namespace messages {

template <class... Messages>
struct List {};

template <class... Lists>
struct Joined;
template <>
struct Joined<> {
    using type = List<>;
};
template <class... A>
struct Joined<List<A...>> {
    using type = List<A...>;
};
template <class... A, class... B, class... Rest>
struct Joined<List<A...>, List<B...>, Rest...> {
    using type = typename Joined<List<A..., B...>, Rest...>::type;
};

// What input I of calculator C sends: a number's edit, or a choice's two arrows.
template <std::size_t C, std::size_t I>
using OfInput = std::conditional_t<calculator<C>.inputs[I].number != nullptr, List<Edit<C, I>>,
                                   List<Step<C, I, Direction::Back>, Step<C, I, Direction::Forward>>>;

template <std::size_t C, class Inputs>
struct OfInputs;
template <std::size_t C, std::size_t... I>
struct OfInputs<C, std::index_sequence<I...>> {
    using type = typename Joined<OfInput<C, I>...>::type;
};
template <std::size_t C>
using OfCalculator = typename OfInputs<C, std::make_index_sequence<calculator<C>.inputs.size()>>::type;

template <class Calculators>
struct OfCalculators;
template <std::size_t... C>
struct OfCalculators<std::index_sequence<C...>> {
    using type = typename Joined<OfCalculator<C>...>::type;
};

template <class List>
struct VariantOf;
template <class... Messages>
struct VariantOf<List<Messages...>> {
    using type = std::variant<Messages...>;
};

}  // namespace messages

// Every calculator's messages in the calculators' order, each input's where
// the input stands.
using Message =
    typename messages::VariantOf<typename messages::OfCalculators<std::make_index_sequence<kCalculatorCount>>::type>::type;

namespace messages {

// The calculator and input whose box is `box`.
template <auto box>
inline constexpr auto kBoxAt = [] {
    std::pair<std::size_t, std::size_t> at{kCalculatorCount, 0};
    for_each_calculator([&]<std::size_t C>() {
        using State = typename std::remove_cvref_t<decltype(calculator<C>)>::State;
        if constexpr (std::is_same_v<decltype(box), std::string State::*>) {
            for (std::size_t i = 0; i < calculator<C>.inputs.size(); ++i) {
                if (calculator<C>.inputs[i].box == box) at = {C, i};
            }
        }
    });
    return at;
}();

// The calculator whose state is `State`, and its choice input.
template <class State>
inline constexpr auto kChoiceOf = [] {
    std::pair<std::size_t, std::size_t> at{kCalculatorCount, 0};
    for_each_calculator([&]<std::size_t C>() {
        if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(calculator<C>)>::State, State>) {
            for (std::size_t i = 0; i < calculator<C>.inputs.size(); ++i) {
                if (calculator<C>.inputs[i].choice.present) at = {C, i};
            }
        }
    });
    return at;
}();

}  // namespace messages

// The edit of the box `box` (a member of a calculator's state), and a press
// of an arrow of the selector of the calculator whose state is `State`.
template <auto box>
using EditOf = Edit<messages::kBoxAt<box>.first, messages::kBoxAt<box>.second>;
template <class State, Direction D>
using StepOf = Step<messages::kChoiceOf<State>.first, messages::kChoiceOf<State>.second, D>;

// The names the messages have always had, for code and tests that name one.
// A message's text form (to_text) uses its own name, made from the card's key
// and the input's name (ElecHours, TokenPrev), unless one of these names it.
template <class Message>
inline constexpr std::string_view kAliasName = {};

#define TESSIVO_EDIT_ALIAS(Name, box) \
    using Name = EditOf<box>;         \
    template <>                       \
    inline constexpr std::string_view kAliasName<Name> = #Name
#define TESSIVO_STEP_ALIAS(Name, State, direction) \
    using Name = StepOf<State, direction>;         \
    template <>                                    \
    inline constexpr std::string_view kAliasName<Name> = #Name

TESSIVO_EDIT_ALIAS(OhmPower, &OhmState::power);
TESSIVO_EDIT_ALIAS(OhmCurrent, &OhmState::current);
TESSIVO_EDIT_ALIAS(OhmResistance, &OhmState::resistance);
TESSIVO_EDIT_ALIAS(OhmVoltage, &OhmState::voltage);
TESSIVO_EDIT_ALIAS(MarginCost, &MarginState::cost);
TESSIVO_EDIT_ALIAS(MarginSell, &MarginState::sell);
TESSIVO_EDIT_ALIAS(RoiInvestment, &RoiState::investment);
TESSIVO_EDIT_ALIAS(RoiRevenue, &RoiState::revenue);
TESSIVO_STEP_ALIAS(TokenPrev, TokenState, Direction::Back);
TESSIVO_STEP_ALIAS(TokenNext, TokenState, Direction::Forward);
TESSIVO_EDIT_ALIAS(TokenInputTok, &TokenState::input_tokens);
TESSIVO_EDIT_ALIAS(TokenOutputTok, &TokenState::output_tokens);
TESSIVO_EDIT_ALIAS(ElecPower, &ElecState::watts);
TESSIVO_EDIT_ALIAS(ElecHours, &ElecState::hours);
TESSIVO_EDIT_ALIAS(ElecDays, &ElecState::days);
TESSIVO_EDIT_ALIAS(ElecRate, &ElecState::rate);
TESSIVO_EDIT_ALIAS(BeFixed, &BeState::fixed);
TESSIVO_EDIT_ALIAS(BePrice, &BeState::price);
TESSIVO_EDIT_ALIAS(BeVariable, &BeState::variable);

#undef TESSIVO_EDIT_ALIAS
#undef TESSIVO_STEP_ALIAS

// What an input box calls with its new content.
using MakeMessage = Message (*)(std::string);

template <class Variant>
Message make(std::string text) {
    return Variant{std::move(text)};
}

// What a button sends when pressed: one of the payload-free variants.
using PressMessage = Message (*)();

template <class Variant>
Message make() {
    return Variant{};
}

// The message's name: its alias, or made from the card's key and the input's
// name (ElecHours, TokenPrev).
std::string message_name(const Message& message);

// The message's name, and for an edit the payload as a quoted, escaped
// string: OhmPower("12"), TokenNext.
std::string to_text(const Message& message);

}  // namespace tessivo::gui
