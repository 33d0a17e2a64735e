/*
 * Checks the node tree that view builds from an App, without drawing it. The tests put the app in
 * a known state through new_app, labelled_app or update, call view, then look nodes up by key and
 * compare them with literals or with the golden tables. A tree shows the app as it was when view
 * ran, so tests that send further messages build a new tree before looking again. Box and arrow
 * callbacks are called directly, and the message they return is compared or passed to update.
 */
#include "gui/view.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/calculators.hpp"
#include "calc/formats.hpp"
#include "calculator_goldens.hpp"
#include "tree.hpp"

namespace tessivo::gui {
namespace {

using test::find;
using test::keys_of;
using test::shown_texts;
using test::walk;

using golden::Widget;

// Every text field holds its own key, so a widget showing the wrong field
// shows the wrong text: a box "ohm.power in", a result "ohm.power out", after
// the key of the input or result as the window names it.
App labelled_app() {
    App app = new_app();
    // The lambda is a template over the calculator's index because each description has its own
    // type, with pointers to members of its own State; a plain loop could not hold them.
    for_each_calculator([&]<std::size_t C>() {
        const auto& described = calculator<C>;
        // described is a const reference, and State can't be looked up through a reference type,
        // so the reference and const are stripped first. The state is then chosen from the app by
        // its type.
        auto& state = state_of<typename std::remove_cvref_t<decltype(described)>::State>(app);
        const std::string card(described.card.key);
        for (const auto& input : described.inputs) {
            // box is a pointer to a member of this calculator's state, and the test for null skips
            // inputs without one. The assignment writes straight into the state instead of going
            // through update.
            if (input.box) state.*input.box = card + "." + std::string(input.name) + " in";
        }
        // Result fields are overwritten as well, so the view has to print stored text here. For a
        // result named power on the ohm card the field becomes "ohm.power out".
        for (const auto& result : described.results) {
            if (result.shown) state.*result.shown = card + "." + std::string(result.name) + " out";
        }
    });
    return app;
}

// The fallback of the number input whose block is `key`, as its description gives it.
double fallback_of(std::string_view key) {
    // Stays 0 when no number input matches the key, so a misspelt key gives 0 and not an error.
    double fallback = 0;
    for_each_calculator([&]<std::size_t C>() {
        for (const auto& input : calculator<C>.inputs) {
            // The block key is rebuilt as card key, dot, input name: "ohm" and "power" give
            // "ohm.power". Inputs without the number flag are passed over even if their key
            // matches.
            if (input.number && std::string(calculator<C>.card.key) + "." + std::string(input.name) == key) {
                fallback = input.fallback;
            }
        }
    });
    return fallback;
}

// The refusal card `key`'s calculator gives for the inputs `app` holds; none while it computes.
std::string refusal_in(const App& app, std::string_view key) {
    std::string refusal;
    for_each_calculator([&]<std::size_t C>() {
        const auto& described = calculator<C>;
        // This return leaves the lambda for one calculator only; the walk goes on to the next. It
        // also keeps accepts from being called for a calculator that has no refusal text.
        if (described.card.key != key || described.refusal.empty()) return;  // accepts is given with a refusal
        // The inputs are read from the app's state first, so the answer follows what the boxes
        // hold at the time of the call.
        if (!described.accepts(inputs_of(described, state_at<C>(app)))) refusal = described.refusal;
    });
    return refusal;
}

// The card key's last part: what the keys of its widgets begin with.
std::string short_key(std::string_view card) { return std::string(card.substr(card.find('.') + 1)); }

// Each golden widget with the messages its box or arrows send, in the card's order.
struct Placed {
    // Points at the element in the golden calculator's widgets, not at a copy, so that data must
    // outlive the entry.
    const Widget* widget;
    std::vector<std::string_view> messages;
};
std::vector<Placed> placed(const golden::Calculator& calculator) {
    std::vector<Placed> out;
    // Position in the calculator's flat message list. It moves on across widgets, which is what
    // ties a message to its widget: the order of both lists matters.
    std::size_t next = 0;
    for (const Widget& widget : calculator.widgets) {
        Placed entry{&widget, {}};
        // A block takes one message, a selector two and anything else none. Widgets block,
        // selector, block thus take messages 0, then 1 and 2, then 3.
        const std::size_t count = widget.kind == Widget::Block ? 1 : widget.kind == Widget::Selector ? 2 : 0;
        // The second condition stops at the end of the list, so too few messages leave a later
        // entry short instead of reading past the end.
        for (std::size_t i = 0; i < count && next < calculator.messages.size(); ++i) {
            entry.messages.push_back(calculator.messages[next++]);
        }
        out.push_back(entry);
    }
    // Fails if messages are left over once the widgets have taken theirs. A block left without its
    // message is caught by the size check in the input block test.
    EXPECT_EQ(next, calculator.messages.size()) << calculator.tool;
    return out;
}

// Throws on a missing key, so the test fails with that key's name instead of reading through a
// null pointer. The reference points into root, so the tree must stay alive while it is used.
const ui::Node& at(const ui::Node& root, const std::string& key) {
    const ui::Node* node = find(root, key);
    if (!node) throw std::runtime_error("no node " + key);
    return *node;
}

TEST(View, FrameScrollAreaRowAndColumnsHaveTheirGeometry) {
    const ui::Node root = view(new_app());

    ASSERT_EQ(root.key, "frame");
    const auto& frame = std::get<ui::Container>(root.kind);
    EXPECT_EQ(frame.padding, (ui::Padding{8, 16, 8, 16}));
    EXPECT_EQ(frame.width, ui::Length::fill());
    EXPECT_EQ(frame.height, ui::Length::fill());
    // An ASSERT, not an EXPECT, because child[0] is read next; with no child that would go past
    // the end of the vector.
    ASSERT_EQ(keys_of(frame.child), std::vector<std::string>{"scroll"});

    const auto& scroll = std::get<ui::Scrollable>(frame.child[0].kind);
    EXPECT_EQ(scroll.height, ui::Length::fill());
    EXPECT_EQ(scroll.bar_width, 10);
    ASSERT_EQ(keys_of(scroll.child), std::vector<std::string>{"main"});

    const auto& main = std::get<ui::Row>(scroll.child[0].kind);
    EXPECT_EQ(main.padding, ui::Padding::all(16));
    EXPECT_EQ(main.spacing, 16);
    EXPECT_EQ(main.width, ui::Length::fill());
    EXPECT_EQ(main.vertical, ui::Align::Start);
    ASSERT_EQ(keys_of(main.children), (std::vector<std::string>{"column.left", "column.right"}));

    for (const auto& column_node : main.children) {
        SCOPED_TRACE(column_node.key);
        const auto& column = std::get<ui::Column>(column_node.kind);
        EXPECT_EQ(column.spacing, 16);
        EXPECT_EQ(column.width, ui::Length::fill());  // both fill: equal shares
        EXPECT_EQ(column.horizontal, ui::Align::Start);
        EXPECT_EQ(column.padding, ui::Padding{});
    }
}

TEST(View, CardsSitInTheirColumnsWithTitleDescriptionAndWidgetsInOrder) {
    const ui::Node root = view(new_app());
    std::vector<std::string> left, right;
    // A card whose column is not "column.left" is expected on the right. Table order is kept
    // within each side, so the comparisons below check order as well as membership.
    for (const auto& card : golden::kCalculators) (card.column == "column.left" ? left : right).emplace_back(card.card);
    EXPECT_EQ(keys_of(std::get<ui::Column>(at(root, "column.left").kind).children), left);
    EXPECT_EQ(keys_of(std::get<ui::Column>(at(root, "column.right").kind).children), right);

    for (const auto& card : golden::kCalculators) {
        const std::string key(card.card);
        SCOPED_TRACE(key);
        const auto& frame = std::get<ui::Container>(at(root, key).kind);
        EXPECT_EQ(frame.padding, ui::Padding::all(12));
        EXPECT_EQ(frame.width, ui::Length::fill());
        EXPECT_EQ(frame.group_name, card.card_title);
        ASSERT_EQ(frame.child.size(), 1u);

        const auto& content = std::get<ui::Column>(frame.child[0].kind);
        EXPECT_EQ(frame.child[0].key, key + ".content");
        EXPECT_EQ(content.spacing, 5);
        EXPECT_EQ(content.width, ui::Length::fill());
        EXPECT_EQ(content.horizontal, ui::Align::Start);

        // Builds the expected order of children: title, description, then the widgets as the table
        // lists them.
        std::vector<std::string> expected{key + ".title", key + ".description"};
        for (const Widget& widget : card.widgets) expected.emplace_back(widget.key);
        // A refusal shares a column with the last widget, below it.
        if (!card.refusal.empty()) {
            // On the ohm card the last expected key, "ohm.voltage", is replaced by "ohm.last", and
            // that column must hold "ohm.voltage" and then "ohm.refusal". The number of children
            // in the card's content stays the same.
            const std::string last = expected.back();
            expected.back() = short_key(card.card) + ".last";
            EXPECT_EQ(keys_of(std::get<ui::Column>(at(root, expected.back()).kind).children),
                      (std::vector<std::string>{last, short_key(card.card) + ".refusal"}));
        }
        // Stops the test on a mismatch, since children[0] and children[1] are then read as the
        // title and description.
        ASSERT_EQ(keys_of(content.children), expected);

        const auto& title = std::get<ui::Text>(content.children[0].kind);
        EXPECT_EQ(title.content, card.card_title);
        EXPECT_EQ(title.size, 15);
        const auto& description = std::get<ui::Text>(content.children[1].kind);
        EXPECT_EQ(description.content, card.card_description);
        EXPECT_EQ(description.size, 10);
    }
}

TEST(View, EveryInputBlockShowsItsFieldsAndSendsItsMessage) {
    const ui::Node root = view(labelled_app());
    for (const auto& card : golden::kCalculators) {
        for (const Placed& entry : placed(card)) {
            const Widget& block = *entry.widget;
            if (block.kind != Widget::Block) continue;
            const std::string key(block.key);
            SCOPED_TRACE(key);
            EXPECT_EQ(std::get<ui::Text>(at(root, key + ".caption").kind).content, block.caption);
            EXPECT_TRUE(std::get<ui::Text>(at(root, key + ".caption").kind).caption);

            // A block without a result still has a result node, which must be empty; otherwise the
            // label that labelled_app stored is expected.
            const std::string shown =
                block.result.empty() ? "" : short_key(card.card) + "." + std::string(block.result) + " out";
            const auto& input = std::get<ui::TextInput>(at(root, key + ".input").kind);
            EXPECT_EQ(input.value, key + " in");
            // The labels are no numbers: each box says what its calculator counts it as.
            const std::string note = "Not a number: counted as " + fmt_num(fallback_of(key));
            EXPECT_EQ(input.unreadable, note);
            // Then the box's own result, then the card's output rows.
            const std::string refusal = refusal_in(labelled_app(), short_key(card.card));
            // The order is refusal, note, the box's own result, then the output rows, joined by ".
            // ". The refusal comes from a second labelled_app, which holds the same inputs as the
            // one shown.
            std::string heard = refusal.empty() ? note : refusal + ". " + note;
            if (!block.result.empty()) heard += ". " + std::string(block.what) + " " + shown;
            for (const Widget& row : card.widgets)
                if (row.kind == Widget::Row)
                    heard += ". " + std::string(row.what) + " " + short_key(card.card) + "." + std::string(row.result) +
                             " out";
            EXPECT_EQ(input.description, heard);
            EXPECT_EQ(input.width, ui::Length::portion(3));
            ASSERT_NE(input.on_input, nullptr);
            // Guards messages[0] below, and fails for a block that placed could give no message.
            ASSERT_EQ(entry.messages.size(), 1u);
            // Calls the box's callback with a marker text, so the printed message proves both
            // which message the box sends and that the typed text is carried in it unchanged.
            EXPECT_EQ(to_text(input.on_input("probe")), std::string(entry.messages[0]) + "(\"probe\")");

            const auto& result = std::get<ui::Text>(at(root, key + ".result").kind);
            EXPECT_EQ(result.content, shown);
            EXPECT_EQ(result.width, ui::Length::portion(4));
            EXPECT_TRUE(result.selectable);
            EXPECT_EQ(result.description, block.what);
        }
    }
}

// Rows send no messages, so this goes over the table's widgets directly and has no need of placed.
TEST(View, EveryOutputRowShowsItsCaptionAndValue) {
    const ui::Node root = view(labelled_app());
    for (const auto& card : golden::kCalculators) {
        for (const Widget& row : card.widgets) {
            if (row.kind != Widget::Row) continue;
            const std::string key(row.key);
            SCOPED_TRACE(key);
            EXPECT_EQ(std::get<ui::Text>(at(root, key + ".caption").kind).content, row.caption);
            const auto& value = std::get<ui::Text>(at(root, key + ".value").kind);
            EXPECT_EQ(value.content, short_key(card.card) + "." + std::string(row.result) + " out");
            EXPECT_EQ(value.size, 11);
            EXPECT_TRUE(value.selectable);
            EXPECT_EQ(value.description, row.what);
        }
    }
}

TEST(View, TheThirdBreakEvenBlockNeverShowsAResult) {
    App app = new_app();
    // Tries an empty box, a number and text that is no number. The same app serves all three
    // passes, each message replacing the text from the pass before.
    for (const char* text : {"", "15", "abc"}) {
        update(app, BeFixed{"1000"});
        update(app, BePrice{"30"});
        update(app, BeVariable{text});
        const ui::Node root = view(app);
        EXPECT_EQ(std::get<ui::Text>(at(root, "be.variable.result").kind).content, "");
        // The box must keep the text just as typed, even "abc".
        EXPECT_EQ(std::get<ui::TextInput>(at(root, "be.variable.input").kind).value, text);
    }
}

// Only a negative power or resistance is refused; the results stay the zeros
// the calculator gives for it.
TEST(View, TheOhmCardShowsTheRefusalWhilePowerOrResistanceIsNegative) {
    struct Case {
        std::string power, resistance;
        bool refused;
    };
    // The refusal goes by the number read, not by a leading minus sign. "-0.001", "-inf" and " -2
    // " with its spaces are refused, while "-0", "nan", "-abc" and "- 4" are not.
    const std::vector<Case> cases{
        {"-5", "", true},    {"", "-1", true},    {"-0.001", "4", true}, {"-inf", "", true}, {" -2 ", "-3", true},
        {"", "", false},     {"5", "4", false},   {"-0", "", false},     {"", "nan", false}, {"-abc", "", false},
        {"", "- 4", false},
    };
    // Below the last block, spaced as the card's own children are.
    const ui::Node fresh = view(new_app());
    // A reference into fresh, which therefore has to be a named tree and not a temporary.
    const auto& last = std::get<ui::Column>(at(fresh, "ohm.last").kind);
    EXPECT_EQ(keys_of(last.children), (std::vector<std::string>{"ohm.voltage", "ohm.refusal"}));
    EXPECT_EQ(last.spacing, 5);
    EXPECT_EQ(last.width, ui::Length::fill());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power + " / " + c.resistance);
        App app = new_app();
        // The typed current is what tells the cases apart below: accepted cases show it again as
        // "2 Amps(A)", even with power 5 and resistance 4, and refused ones show zero.
        update(app, OhmCurrent{"2"});
        update(app, OhmPower{c.power});
        update(app, OhmResistance{c.resistance});
        const ui::Node root = view(app);
        // The node is looked up in accepted cases too, so it has to exist with empty text and keep
        // its alert flag; only its content comes and goes.
        const auto& refusal = std::get<ui::Text>(at(root, "ohm.refusal").kind);
        EXPECT_TRUE(refusal.alert);
        EXPECT_EQ(refusal.content, c.refused ? "power and resistance must be non-negative" : "");
        EXPECT_EQ(std::get<ui::Text>(at(root, "ohm.current.result").kind).content, c.refused ? "0 Amps(A)" : "2 Amps(A)");
    }
}

TEST(View, AFreshStartShowsEmptyBoxesAndTheInitialResults) {
    const ui::Node root = view(new_app());
    // Looks at the text inputs found anywhere in the tree, so a newly added box is covered without
    // being listed here.
    walk(root, [](const ui::Node& node) {
        if (auto* input = std::get_if<ui::TextInput>(&node.kind)) {
            EXPECT_EQ(input->value, "") << node.key;
        }
    });
    // Returns a copy of the text, and throws if the key is missing or the node is not a Text.
    auto text = [&](const std::string& key) { return std::get<ui::Text>(at(root, key).kind).content; };
    EXPECT_EQ(text("ohm.voltage.result"), "0 Volts(V)");
    EXPECT_EQ(text("elec.watts.result"), "0 kWh");
    EXPECT_EQ(text("elec.hours.result"), "0 kWh");
    EXPECT_EQ(text("token.input_tokens.result"), "$0.00");
    EXPECT_EQ(text("token.output_tokens.result"), "$0.00");
    EXPECT_EQ(text("token.total_cost.value"), "$0.00");
    EXPECT_EQ(text("token.model"), "GPT-4o");
}

TEST(View, ModelSelectorIsTwoArrowsAroundTheModelName) {
    const ui::Node root = view(new_app());
    const auto& row = std::get<ui::Row>(at(root, "token.selector").kind);
    EXPECT_EQ(row.spacing, 8);
    EXPECT_EQ(row.vertical, ui::Align::Center);
    EXPECT_EQ(row.width, ui::Length::content());
    // Fixes the order of the three children before they are read by index: arrow back, name, arrow
    // forward.
    ASSERT_EQ(keys_of(row.children), (std::vector<std::string>{"token.prev", "token.model", "token.next"}));

    const auto& prev = std::get<ui::Button>(row.children[0].kind);
    EXPECT_EQ(prev.label, "\u25C0");
    EXPECT_EQ(prev.accessible_name, "Previous model");
    ASSERT_NE(prev.on_press, nullptr);
    // Pressing changes nothing by itself; the callback returns a message, and the app moves on
    // when update is given it.
    EXPECT_EQ(prev.on_press(), Message{TokenPrev{}});
    const auto& next = std::get<ui::Button>(row.children[2].kind);
    EXPECT_EQ(next.label, "\u25B6");
    EXPECT_EQ(next.accessible_name, "Next model");
    ASSERT_NE(next.on_press, nullptr);
    EXPECT_EQ(next.on_press(), Message{TokenNext{}});
    for (const auto* button : {&prev, &next}) {
        EXPECT_EQ(button->padding, 5);
        EXPECT_EQ(button->size, ui::kDefaultTextSize);
    }

    const auto& name = std::get<ui::Text>(row.children[1].kind);
    EXPECT_EQ(name.size, 12);
    EXPECT_EQ(name.description, "Model");
    // As wide as the widest name, whichever it shows.
    EXPECT_EQ(std::vector<std::string>(name.width_of_widest.begin(), name.width_of_widest.end()), (std::vector<std::string>{"GPT-4o", "GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet",
                                                              "Claude 3 Opus", "Claude 3 Haiku"}));
    // The arrows tell which model their press has led to.
    App app = new_app();
    // The first pass sees the starting model, and the update at its end selects the one the second
    // pass expects. Both arrows must name the current model, not the one they would lead to.
    for (const char* model : {"GPT-4o", "GPT-4"}) {
        const ui::Node tree = view(app);
        for (const char* arrow : {"token.prev", "token.next"})
            EXPECT_EQ(std::get<ui::Button>(at(tree, arrow).kind).description, std::string("Model ") + model);
        update(app, TokenNext{});
    }
}

TEST(View, ModelSelectorNamesTheSelectedModelAsTheArrowsMoveIt) {
    // The tree is a temporary that is gone once the return statement ends, so the text is returned
    // by value. A reference would dangle.
    auto shown = [](const App& app) { return std::get<ui::Text>(at(view(app), "token.model").kind).content; };
    App app = new_app();
    std::vector<std::string> forward;
    // Six steps for six models: the last step wraps round to "GPT-4o", where the app started.
    for (int i = 0; i < 6; ++i) {
        update(app, TokenNext{});
        forward.push_back(shown(app));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet", "Claude 3 Opus",
                                                 "Claude 3 Haiku", "GPT-4o"}));
    // Wraps the other way, from the first model back to the last.
    update(app, TokenPrev{});
    EXPECT_EQ(shown(app), "Claude 3 Haiku");
}

TEST(View, KeysAreUniqueAndTheShapeNeverChanges) {
    const ui::Node fresh = view(new_app());
    // Filled boxes and results plus another model, to differ from the fresh app in as much of its
    // content as possible.
    App busy = labelled_app();
    update(busy, TokenNext{});
    const ui::Node later = view(busy);

    auto shape = [](const ui::Node& root) {
        std::vector<std::string> out;
        // The index tells which kind of node it is, so a Text that became a Button under the same
        // key would show up. Entries follow the walk, so a change of order shows up too.
        walk(root, [&](const ui::Node& node) { out.push_back(node.key + "#" + std::to_string(node.kind.index())); });
        return out;
    };
    const auto fresh_shape = shape(fresh);
    EXPECT_EQ(fresh_shape, shape(later));

    std::set<std::string> keys;
    walk(fresh, [&](const ui::Node& node) {
        EXPECT_FALSE(node.key.empty());
        // insert reports false for a key already in the set. Uniqueness matters to these tests
        // because find returns the first match and would hide a second node with the same key.
        EXPECT_TRUE(keys.insert(node.key).second) << "duplicate key " << node.key;
    });
    EXPECT_EQ(keys.size(), fresh_shape.size());
}

TEST(View, TypingIntoABoxChangesOnlyItsOwnCard) {
    const App before = new_app();
    const ui::Node before_view = view(before);
    std::size_t boxes = 0, blocks = 0;
    for (const auto& card : golden::kCalculators) {
        // The comparison counts as 1 or 0, so this adds up the blocks in the tables.
        for (const Widget& widget : card.widgets) blocks += widget.kind == Widget::Block;
        walk(at(before_view, std::string(card.card)), [&](const ui::Node& node) {
            auto* input = std::get_if<ui::TextInput>(&node.kind);
            if (!input) return;
            ++boxes;
            SCOPED_TRACE(node.key);
            // Starts from a fresh copy for each box, so text typed into an earlier one can't
            // account for a change.
            App after = before;
            // The box's own callback makes the message, so this covers the whole path from typing
            // to the new state.
            update(after, input->on_input("7"));
            const ui::Node after_view = view(after);
            for (const auto& other : golden::kCalculators) {
                const std::string other_key(other.card);
                const bool same = shown_texts(at(before_view, other_key)) == shown_texts(at(after_view, other_key));
                // Equal texts are expected for other cards and different ones for the box's own.
                // Typing 7 changes at least the box's own line there, from "key=" to "key=7".
                EXPECT_EQ(same, other.card != card.card) << other_key;
            }
            EXPECT_EQ(std::get<ui::TextInput>(at(after_view, node.key).kind).value, "7");
        });
    }
    // Makes sure the walk reached as many boxes as the tables have blocks; without it, a view with
    // no boxes would pass because nothing was checked.
    EXPECT_EQ(boxes, blocks);
}

}  // namespace
}  // namespace tessivo::gui
