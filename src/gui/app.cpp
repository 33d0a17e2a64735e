#include "gui/app.hpp"

#include <cstddef>
#include <variant>

#include "calc/calculators.hpp"

namespace tessivo::gui {

namespace {

template <std::size_t C, std::size_t I>
void apply(App& app, const Edit<C, I>& edit) {
    auto& state = state_at<C>(app);
    state.*calculator<C>.inputs[I].box = edit.text;
    state.recalculate();
}

// Either arrow goes around the table.
template <std::size_t C, std::size_t I, Direction D>
void apply(App& app, const Step<C, I, D>&) {
    constexpr const auto& choice = calculator<C>.inputs[I].choice;
    constexpr std::size_t kRows = choice.table->names.size();
    constexpr std::size_t kStep = D == Direction::Back ? kRows - 1 : 1;
    auto& state = state_at<C>(app);
    choice.select(state, (choice.selected(state) + kStep) % kRows);
    state.recalculate();
}

}  // namespace

// The states' own start texts: the window opens with exactly these.
App new_app() { return App{}; }

void update(App& app, const Message& message) {
    std::visit([&app](const auto& m) { apply(app, m); }, message);
}

}  // namespace tessivo::gui
