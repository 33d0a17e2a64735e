#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "calc/calculators.hpp"
#include "calc/models.hpp"
#include "daemon/request.hpp"

namespace tessivo::daemon {

// What calculator C computes from for a request: each number input the
// member's value when it is a JSON number, else the input's fallback; the
// model the row its name finds, else the first (and then, with
// `unmatched_model`, that is set for a name given that matches no row).
template <std::size_t C>
auto calculator_inputs(const Request& request, bool* unmatched_model = nullptr) {
    typename std::remove_cvref_t<decltype(calculator<C>)>::Inputs inputs{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ([&] {
            constexpr const auto& input = calculator<C>.inputs[I];
            const RequestMember& member = request.member_at(kInputMembers[C][I]);
            if constexpr (input.number != nullptr) {
                inputs.*input.number = member.kind == RequestMember::Kind::Number ? member.number : input.fallback;
            } else {
                if (member.kind == RequestMember::Kind::Text) {
                    const auto row = parse_model(member.text);
                    if (!row && unmatched_model != nullptr) *unmatched_model = true;
                    inputs.*input.model = row.value_or(0);
                } else {
                    inputs.*input.model = 0;
                }
            }
        }(), ...);
    }(std::make_index_sequence<calculator<C>.inputs.size()>{});
    return inputs;
}

}  // namespace tessivo::daemon
