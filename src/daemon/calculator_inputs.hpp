#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "calc/calculators.hpp"
#include "daemon/request.hpp"

namespace tessivo::daemon {

// What calculator C computes from for a request: each number input the
// member's value when it is a JSON number, else the input's fallback; a
// choice the row its text names, else the first (and then, with
// `unmatched_choice`, that is set for a text given that names no row).
template <std::size_t C>
auto calculator_inputs(const Request& request, bool* unmatched_choice = nullptr) {
    typename std::remove_cvref_t<decltype(calculator<C>)>::Inputs inputs{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ([&] {
            constexpr const auto& input = calculator<C>.inputs[I];
            const RequestMember& member = request.member_at(kInputMembers[C][I]);
            if constexpr (input.number != nullptr) {
                inputs.*input.number = member.kind == RequestMember::Kind::Number ? member.number : input.fallback;
            } else {
                const auto& choice = input.choice;
                if (member.kind == RequestMember::Kind::Text) {
                    const auto row = choice.table->find(member.text);
                    if (!row && unmatched_choice != nullptr) *unmatched_choice = true;
                    choice.enter(inputs, row.value_or(0));
                } else {
                    choice.enter(inputs, 0);
                }
            }
        }(), ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return inputs;
}

}  // namespace tessivo::daemon
