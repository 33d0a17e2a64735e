#include "gui/view.hpp"

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/calculators.hpp"
#include "gui/bindings.hpp"
#include "gui/blocks.hpp"

namespace tessivo::gui {

namespace {

// What a card item names, found in its calculator's description (which
// well_formed has checked holds it).
template <class Calculator>
const typename Calculator::Input& input_with_box(const Calculator& described, std::string Calculator::State::*box) {
    for (const auto& input : described.inputs) {
        if (input.box == box) return input;
    }
    return described.inputs.front();
}
template <class Calculator>
const typename Calculator::Result* result_shown_in(const Calculator& described,
                                                   std::string Calculator::State::*shown) {
    for (const auto& result : described.results) {
        if (result.shown == shown) return &result;
    }
    return nullptr;
}
template <class Calculator>
const typename Calculator::Input& choice_input_of(const Calculator& described) {
    for (const auto& input : described.inputs) {
        if (input.choice.present) return input;
    }
    return described.inputs.front();
}
template <class Calculator>
std::size_t index_of(const Calculator& described, const typename Calculator::Input& input) {
    return static_cast<std::size_t>(&input - described.inputs.data());
}

// Whether the text of `box` alone, every other box empty, is refused: the
// boxes that make a refusal are marked with it.
template <class Calculator>
bool refused_alone(const Calculator& described, const typename Calculator::State& state,
                   std::string Calculator::State::*box) {
    typename Calculator::State alone{};
    alone.*box = state.*box;
    return !described.accepts(inputs_of(described, alone));
}

// The card's output rows as a reader hears them: "Markup 25 %".
template <class Calculator>
std::string row_results(const Calculator& described, const typename Calculator::State& state) {
    std::string heard;
    for (const auto& item : described.card.items) {
        if (item.kind != std::remove_cvref_t<decltype(item)>::Kind::Row) continue;
        if (!heard.empty()) heard += ". ";
        heard.append(spoken_name(result_shown_in(described, item.shown)->name)).append(1, ' ').append(state.*item.shown);
    }
    return heard;
}

ui::Node arrow(const std::string& key, std::string_view glyph, std::string_view accessible_name,
               std::string description, PressMessage on_press) {
    ui::Button button{
        .label = std::string(glyph),
        .padding = kArrowPadding,
        .size = ui::kDefaultTextSize,
        .accessible_name = std::string(accessible_name),
        .description = std::move(description),
        .on_press = on_press,
    };
    return {key, std::move(button)};
}

// A card's last block with a refusal below it, spaced as the card's own
// children are. They share a column of their own so that no card has more
// than six children: seven would no longer fit the allocator's fast path.
ui::Node with_alert_below(ui::Node block, ui::Node alert, const std::string& key) {
    ui::Column column;
    column.spacing = kCardContentGap;
    column.width = ui::Length::fill();
    column.horizontal = ui::Align::Start;
    column.children.reserve(2);
    column.children.push_back(std::move(block));
    column.children.push_back(std::move(alert));
    return {key, std::move(column)};
}

// Keys are made once per card: a view of the same shape has the same keys.
struct CardKeys {
    std::string card, content, title, description;
    std::vector<std::string> items;  // a block's by its input, a row's by its result
    std::string selector, back, selected, forward;  // the selected row's name is keyed by its input
    std::string last, refusal;  // for a calculator that refuses some inputs
};

template <std::size_t C>
const CardKeys& keys_of() {
    static const CardKeys keys = [] {
        const auto& described = calculator<C>;
        const std::string prefix(described.card.key);
        CardKeys made{"card." + prefix, "card." + prefix + ".content", "card." + prefix + ".title",
                      "card." + prefix + ".description", {},
                      prefix + ".selector", prefix + ".prev",
                      prefix + "." + std::string(choice_input_of(described).name), prefix + ".next",
                      prefix + ".last", prefix + ".refusal"};
        for (const auto& item : described.card.items) {
            using Kind = std::remove_cvref_t<decltype(item)>::Kind;
            std::string_view name;
            if (item.kind == Kind::Block) name = input_with_box(described, item.box).name;
            if (item.kind == Kind::Row) name = result_shown_in(described, item.shown)->name;
            made.items.push_back(prefix + "." + std::string(name));
        }
        return made;
    }();
    return keys;
}

// The two arrows around the name of the selected row of the choice.
template <std::size_t C, class State>
ui::Node choice_selector(const State& state, const CardKeys& keys) {
    const auto& input = choice_input_of(calculator<C>);
    const ChoiceTable& table = *input.choice.table;
    const std::string what = spoken_name(input.name);
    const std::string_view name = table.names[input.choice.selected(state)];
    const std::string shown = what + ' ' + std::string(name);
    ui::Row row;
    row.spacing = kSelectorGap;
    row.width = ui::Length::content();
    row.vertical = ui::Align::Center;
    row.children.reserve(3);
    row.children.push_back(arrow(keys.back, "\u25C0", table.back, shown, bindings::kArrows<C>.back));
    row.children.push_back({keys.selected, ui::Text{.content = std::string(name),
                                                    .size = kSelectedNameSize,
                                                    .description = what,
                                                    .width_of_widest = table.names}});
    row.children.push_back(arrow(keys.forward, "\u25B6", table.forward, shown, bindings::kArrows<C>.forward));
    return {keys.selector, std::move(row)};
}

// The card of calculator C in a padded frame: its title, its description,
// then its blocks, rows and selector in the description's order.
template <std::size_t C, class State>
ui::Node card(const State& state) {
    const auto& described = calculator<C>;
    const CardKeys& keys = keys_of<C>();
    ui::Column content;
    content.spacing = kCardContentGap;
    content.width = ui::Length::fill();
    content.horizontal = ui::Align::Start;
    content.children.reserve(2 + described.card.items.size());
    content.children.push_back(
        {keys.title, ui::Text{.content = std::string(described.card.title), .size = kTitleSize}});
    content.children.push_back(
        {keys.description, ui::Text{.content = std::string(described.card.description), .size = kDescriptionSize}});
    const bool refused = described.accepts && !described.accepts(inputs_of(described, state));
    const std::string rows = row_results(described, state);
    for (std::size_t i = 0; i < described.card.items.size(); ++i) {
        const auto& item = described.card.items[i];
        using Kind = std::remove_cvref_t<decltype(item)>::Kind;
        switch (item.kind) {
        case Kind::Block: {
            const auto& input = input_with_box(described, item.box);
            const auto* result = item.shown ? result_shown_in(described, item.shown) : nullptr;
            const BlockContext context{
                .refusal = refused ? described.refusal : std::string_view(),
                .refused_here = refused && refused_alone(described, state, item.box),
                .card_results = rows,
            };
            content.children.push_back(q_block(input.caption, state.*item.box,
                                               result ? state.*item.shown : std::string_view(),
                                               result ? result->name : std::string_view(),
                                               bindings::kEdits<C>[index_of(described, input)], keys.items[i],
                                               input.fallback, context));
            break;
        }
        case Kind::Row:
            content.children.push_back(
                io_row(item.caption, state.*item.shown, result_shown_in(described, item.shown)->name, keys.items[i]));
            break;
        case Kind::Selector: content.children.push_back(choice_selector<C>(state, keys)); break;
        }
    }
    // Why the results are zeros, below the last block, while the inputs are refused.
    if (described.accepts && content.children.size() > 2) {
        content.children.back() =
            with_alert_below(std::move(content.children.back()),
                             alert_text(refused ? described.refusal : std::string_view(), keys.refusal), keys.last);
    }

    ui::Container frame;
    frame.group_name = std::string(described.card.title);
    frame.padding = ui::Padding::all(kCardPadding);
    frame.width = ui::Length::fill();
    frame.child.push_back({keys.content, std::move(content)});
    return {keys.card, std::move(frame)};
}

ui::Node card_column(std::string key, std::vector<ui::Node> cards) {
    ui::Column column;
    column.children = std::move(cards);
    column.spacing = kCardGap;
    column.width = ui::Length::fill();
    column.horizontal = ui::Align::Start;
    return {std::move(key), std::move(column)};
}

}  // namespace

ui::Node view(const App& app) {
    // Each column holds its cards in the calculators' order.
    std::vector<ui::Node> left, right;
    left.reserve(kCalculatorCount);
    right.reserve(kCalculatorCount);
    for_each_calculator([&]<std::size_t C>() {
        (calculator<C>.card.column == Column::Left ? left : right).push_back(card<C>(state_at<C>(app)));
    });

    ui::Row main;
    main.spacing = kMainGap;
    main.padding = ui::Padding::all(kMainPadding);
    main.width = ui::Length::fill();
    main.vertical = ui::Align::Start;
    main.children.reserve(2);
    main.children.push_back(card_column("column.left", std::move(left)));
    main.children.push_back(card_column("column.right", std::move(right)));

    ui::Scrollable scroll;
    scroll.height = ui::Length::fill();
    scroll.child.push_back({"main", std::move(main)});

    ui::Container frame;
    frame.padding = kFramePadding;
    frame.width = ui::Length::fill();
    frame.height = ui::Length::fill();
    frame.child.push_back({"scroll", std::move(scroll)});
    return {"frame", std::move(frame)};
}

}  // namespace tessivo::gui
