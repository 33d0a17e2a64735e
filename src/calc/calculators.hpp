#pragma once
#include <cstddef>
#include <tuple>
#include <utility>

#include "calc/break_even.hpp"
#include "calc/electricity.hpp"
#include "calc/margin.hpp"
#include "calc/ohm.hpp"
#include "calc/roi.hpp"
#include "calc/token_cost.hpp"

namespace tessivo {

// Every calculator, in the order `list` names them and the window keeps them.
inline constexpr std::tuple kCalculators{&kOhm, &kMargin, &kRoi, &kTokenCost, &kElectricity, &kBreakEven};

inline constexpr std::size_t kCalculatorCount = std::tuple_size_v<decltype(kCalculators)>;

// The description of calculator I.
template <std::size_t I>
constexpr const auto& calculator = *std::get<I>(kCalculators);

// Calls visit.template operator()<I>() for every calculator in order.
template <class Visit>
constexpr void for_each_calculator(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit.template operator()<I>(), ...);
    }(std::make_index_sequence<kCalculatorCount>{});
}

}  // namespace tessivo
