#include "gui/app.hpp"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "calc/calculators.hpp"
#include "calc/models.hpp"

namespace tessivo::gui {

namespace {

// The class a pointer to member belongs to.
template <class Pointer>
struct owner;
template <class Field, class Owner>
struct owner<Field Owner::*> {
    using type = Owner;
};
template <auto pointer>
using owner_of = typename owner<std::remove_const_t<decltype(pointer)>>::type;

// App keeps one state for each calculator, in their order.
constexpr bool states_follow_the_calculators() {
    using States = decltype(std::declval<App&>().states());
    if (std::tuple_size_v<States> != kCalculatorCount) return false;
    bool same = true;
    for_each_calculator([&]<std::size_t C>() {
        using State = typename std::remove_cvref_t<decltype(calculator<C>)>::State;
        same = same && std::is_same_v<std::tuple_element_t<C, States>, State&>;
    });
    return same;
}
static_assert(states_follow_the_calculators());

template <class Variant>
void apply(App& app, const Variant& message) {
    if constexpr (requires { Variant::kBox; }) {
        auto& state = state_of<owner_of<Variant::kBox>>(app);
        state.*Variant::kBox = message.text;
        state.recalculate();
    } else {
        // Both arrows go around the table.
        constexpr int kRows = static_cast<int>(kModels.size());
        auto& state = state_of<owner_of<Variant::kSelected>>(app);
        auto& row = state.*Variant::kSelected;
        row = static_cast<std::uint8_t>((row + kRows + Variant::kStep) % kRows);
        state.recalculate();
    }
}

}  // namespace

// The states' own start texts: the window opens with exactly these.
App new_app() { return App{}; }

void update(App& app, const Message& message) {
    std::visit([&app](const auto& m) { apply(app, m); }, message);
}

}  // namespace tessivo::gui
