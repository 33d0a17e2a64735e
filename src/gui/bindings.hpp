#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "calc/calculators.hpp"
#include "gui/message.hpp"

// Which message each box and each arrow of calculator C's card sends.
namespace tessivo::gui::bindings {

template <std::size_t C, std::size_t I>
Message edit(std::string text) {
    return Edit<C, I>{std::move(text)};
}
template <std::size_t C, std::size_t I, Direction D>
Message press() {
    return Step<C, I, D>{};
}

// What the box of input I of calculator C sends, by input; none for a choice.
template <std::size_t C>
inline constexpr auto kEdits = [] {
    std::array<MakeMessage, calculator<C>.inputs.size()> edits{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ([&] {
            if constexpr (calculator<C>.inputs[I].number != nullptr) edits[I] = &edit<C, I>;
        }(), ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return edits;
}();

// What the two arrows of calculator C's selector send.
struct Arrows {
    PressMessage back = nullptr;
    PressMessage forward = nullptr;
};
template <std::size_t C>
inline constexpr Arrows kArrows = [] {
    Arrows arrows;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ([&] {
            if constexpr (calculator<C>.inputs[I].choice.present) {
                arrows = {&press<C, I, Direction::Back>, &press<C, I, Direction::Forward>};
            }
        }(), ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return arrows;
}();

}  // namespace tessivo::gui::bindings
