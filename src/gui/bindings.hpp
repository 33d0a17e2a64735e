#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "calc/calculators.hpp"
#include "gui/message.hpp"

// Which message each box and each arrow sends, found from the calculators'
// descriptions and the messages' own fields, and checked at compile time
// against the order of Message's alternatives.
namespace tessivo::gui::bindings {

// What a message acts on: input `input` of calculator `calculator`, and for an
// arrow the way it steps.
struct Binding {
    std::size_t calculator = static_cast<std::size_t>(-1);
    std::size_t input = static_cast<std::size_t>(-1);
    int step = 0;
    bool operator==(const Binding&) const = default;
};

template <class Variant>
constexpr Binding binding_of() {
    Binding found;
    for_each_calculator([&]<std::size_t C>() {
        using State = typename std::remove_cvref_t<decltype(calculator<C>)>::State;
        for (std::size_t i = 0; i < calculator<C>.inputs.size(); ++i) {
            const auto& input = calculator<C>.inputs[i];
            if constexpr (requires { Variant::kBox; }) {
                if constexpr (std::is_same_v<std::remove_const_t<decltype(Variant::kBox)>, std::string State::*>) {
                    if (input.box == Variant::kBox) found = {C, i, 0};
                }
            } else if constexpr (std::is_same_v<std::remove_const_t<decltype(Variant::kSelected)>,
                                                ModelRow State::*>) {
                if (input.selected == Variant::kSelected) found = {C, i, Variant::kStep};
            }
        }
    });
    return found;
}

inline constexpr std::size_t kMessageCount = std::variant_size_v<Message>;

// Message's alternatives, each as what it acts on.
inline constexpr auto kBindings = []<std::size_t... K>(std::index_sequence<K...>) {
    return std::array<Binding, kMessageCount>{binding_of<std::variant_alternative_t<K, Message>>()...};
}(std::make_index_sequence<kMessageCount>{});

// The order the descriptions ask for: every calculator's inputs in turn, a
// number input's edit, and a model input's back arrow and forward arrow.
constexpr bool in_description_order() {
    std::size_t k = 0;
    bool in_order = true;
    const auto expect = [&](const Binding& binding) {
        in_order = in_order && k < kMessageCount && kBindings[k] == binding;
        ++k;
    };
    for_each_calculator([&]<std::size_t C>() {
        for (std::size_t i = 0; i < calculator<C>.inputs.size(); ++i) {
            if (calculator<C>.inputs[i].model) {
                expect({C, i, -1});
                expect({C, i, +1});
            } else {
                expect({C, i, 0});
            }
        }
    });
    return in_order && k == kMessageCount;
}

static_assert(in_description_order(),
              "Message holds, in the calculators' order, one edit for each box and the two arrows of each model "
              "selector, and nothing else");

// The index in Message of what acts on input `input` of calculator C with `step`.
template <std::size_t C>
constexpr std::size_t message_index(std::size_t input, int step) {
    for (std::size_t k = 0; k < kMessageCount; ++k) {
        if (kBindings[k] == Binding{C, input, step}) return k;
    }
    return kMessageCount;
}

template <std::size_t K>
Message make_alternative(std::string text) {
    return std::variant_alternative_t<K, Message>{std::move(text)};
}
template <std::size_t K>
Message press_alternative() {
    return std::variant_alternative_t<K, Message>{};
}

// What the box of input `input` of calculator C sends, by input.
template <std::size_t C>
inline constexpr auto kEdits = [] {
    std::array<MakeMessage, calculator<C>.inputs.size()> edits{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             constexpr std::size_t k = message_index<C>(I, 0);
             if constexpr (k < kMessageCount) edits[I] = make_alternative<k>;
         }()),
         ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return edits;
}();

// What the two arrows of calculator C's model selector send.
struct Arrows {
    PressMessage back = nullptr;
    PressMessage forward = nullptr;
};
template <std::size_t C>
inline constexpr Arrows kArrows = [] {
    Arrows arrows;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             constexpr std::size_t back = message_index<C>(I, -1);
             constexpr std::size_t forward = message_index<C>(I, +1);
             if constexpr (back < kMessageCount) arrows.back = press_alternative<back>;
             if constexpr (forward < kMessageCount) arrows.forward = press_alternative<forward>;
         }()),
         ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return arrows;
}();

}  // namespace tessivo::gui::bindings
