#include "gui/view.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tree.hpp"

namespace tessivo::gui {
namespace {

using test::find;
using test::keys_of;
using test::shown_texts;
using test::walk;

using Field = std::string& (*)(App&);

struct InputBlockRow {
    std::string key;
    std::string caption;
    Field value;
    Field result;  // nullptr: the block always shows the empty text
    std::string what;  // what the result is called, as the daemon's reply member in words
    Message sends;  // what the box sends when its text becomes "probe"
};

struct OutputRowRow {
    std::string key;
    std::string caption;
    Field value;
    std::string what;
};

#define FIELD(path) [](App& a) -> std::string& { return a.path; }

const std::vector<InputBlockRow> kInputBlocks{
    {"ohm.power", "Power (W)", FIELD(ohm.power), FIELD(ohm.power_out), "Power", OhmPower{"probe"}},
    {"ohm.current", "Current (A)", FIELD(ohm.current), FIELD(ohm.current_out), "Current", OhmCurrent{"probe"}},
    {"ohm.resistance", "Resistance (\u03A9)", FIELD(ohm.resistance), FIELD(ohm.resistance_out), "Resistance",
     OhmResistance{"probe"}},
    {"ohm.voltage", "Voltage (V)", FIELD(ohm.voltage), FIELD(ohm.voltage_out), "Voltage", OhmVoltage{"probe"}},
    {"elec.watts", "Power (W)", FIELD(elec.watts), FIELD(elec.daily_kwh), "Daily kWh", ElecPower{"probe"}},
    {"elec.hours", "Hours / Day", FIELD(elec.hours), FIELD(elec.monthly_kwh), "Monthly kWh", ElecHours{"probe"}},
    {"elec.days", "Days / Month", FIELD(elec.days), FIELD(elec.monthly_cost), "Monthly cost", ElecDays{"probe"}},
    {"elec.rate", "Rate ($/kWh)", FIELD(elec.rate), FIELD(elec.yearly_cost), "Yearly cost", ElecRate{"probe"}},
    {"margin.cost", "Cost Price ($)", FIELD(margin.cost), FIELD(margin.profit), "Profit", MarginCost{"probe"}},
    {"margin.sell", "Selling Price ($)", FIELD(margin.sell), FIELD(margin.margin), "Margin", MarginSell{"probe"}},
    {"roi.investment", "Investment ($)", FIELD(roi.investment), FIELD(roi.profit), "Profit", RoiInvestment{"probe"}},
    {"roi.revenue", "Revenue ($)", FIELD(roi.revenue), FIELD(roi.roi), "ROI", RoiRevenue{"probe"}},
    {"token.input_tokens", "Input Tokens", FIELD(token.input_tokens), FIELD(token.input_cost), "Input cost",
     TokenInputTok{"probe"}},
    {"token.output_tokens", "Output Tokens", FIELD(token.output_tokens), FIELD(token.output_cost), "Output cost",
     TokenOutputTok{"probe"}},
    {"be.fixed", "Fixed Costs ($)", FIELD(be.fixed), FIELD(be.units), "Units", BeFixed{"probe"}},
    {"be.price", "Price per Unit ($)", FIELD(be.price), FIELD(be.revenue), "Revenue", BePrice{"probe"}},
    {"be.variable", "Variable Cost / Unit ($)", FIELD(be.variable), nullptr, "", BeVariable{"probe"}},
};

const std::vector<OutputRowRow> kOutputRows{
    {"margin.markup", "Markup", FIELD(margin.markup), "Markup"},
    {"token.total_cost", "Total Cost", FIELD(token.total_cost), "Total cost"},
};

#undef FIELD

// Every text field holds its own name, so a widget showing the wrong field
// shows the wrong text.
App labelled_app() {
    App app = new_app();
    for (const auto& block : kInputBlocks) {
        block.value(app) = block.key + " in";
        if (block.result) block.result(app) = block.key + " out";
    }
    for (const auto& row : kOutputRows) row.value(app) = row.key + " out";
    return app;
}

struct CardRow {
    std::string key;
    std::string column;
    std::string title;
    std::string description;
    std::vector<std::string> widgets;
};

const std::vector<CardRow> kCards{
    {"card.ohm", "column.left", "Ohm's Law & Watts Law",
     "Enter any 2 of 4 values to solve for the remaining 2. Applies to circuit design, audio impedance matching, "
     "MOSFET PSU design, and LED driver sizing.",
     {"ohm.power", "ohm.current", "ohm.resistance", "ohm.last"}},
    {"card.elec", "column.left", "Electricity Cost",
     "Project monthly and yearly power costs for GPU servers, datacenter racks, and mining rigs.",
     {"elec.watts", "elec.hours", "elec.days", "elec.rate"}},
    {"card.margin", "column.right", "Margin & Markup",
     "Ecommerce pricing: calculate profit, margin %, and markup % from cost and selling price.",
     {"margin.cost", "margin.sell", "margin.markup"}},
    {"card.roi", "column.right", "Return on Investment (ROI)",
     "Measure profitability of ad spend, marketing campaigns, and capital expenditures.",
     {"roi.investment", "roi.revenue"}},
    {"card.token", "column.right", "AI Token Cost Estimator",
     "Compare per-million-token pricing across 6 major LLMs (GPT-4o, Claude 3.5 Sonnet, etc.).",
     {"token.selector", "token.input_tokens", "token.output_tokens", "token.total_cost"}},
    {"card.be", "column.right", "Break-Even Analysis",
     "How many units must you sell to cover all fixed and variable costs?", {"be.fixed", "be.price", "be.variable"}},
};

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
    ASSERT_EQ(keys_of(frame.child), std::vector<std::string>{"scroll"});

    const auto& scroll = std::get<ui::Scrollable>(frame.child[0].kind);
    EXPECT_EQ(scroll.height, ui::Length::fill());
    EXPECT_EQ(scroll.bar_width, 10);
    EXPECT_EQ(scroll.bar_margin, 0);
    EXPECT_EQ(scroll.scroller_width, 10);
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
    for (const auto& card : kCards) (card.column == "column.left" ? left : right).push_back(card.key);
    EXPECT_EQ(keys_of(std::get<ui::Column>(at(root, "column.left").kind).children), left);
    EXPECT_EQ(keys_of(std::get<ui::Column>(at(root, "column.right").kind).children), right);

    for (const auto& card : kCards) {
        SCOPED_TRACE(card.key);
        const auto& frame = std::get<ui::Container>(at(root, card.key).kind);
        EXPECT_EQ(frame.padding, ui::Padding::all(12));
        EXPECT_EQ(frame.width, ui::Length::fill());
        EXPECT_EQ(frame.group_name, card.title);
        ASSERT_EQ(frame.child.size(), 1u);

        const auto& content = std::get<ui::Column>(frame.child[0].kind);
        EXPECT_EQ(frame.child[0].key, card.key + ".content");
        EXPECT_EQ(content.spacing, 5);
        EXPECT_EQ(content.width, ui::Length::fill());
        EXPECT_EQ(content.horizontal, ui::Align::Start);

        std::vector<std::string> expected{card.key + ".title", card.key + ".description"};
        expected.insert(expected.end(), card.widgets.begin(), card.widgets.end());
        ASSERT_EQ(keys_of(content.children), expected);

        const auto& title = std::get<ui::Text>(content.children[0].kind);
        EXPECT_EQ(title.content, card.title);
        EXPECT_EQ(title.size, 15);
        const auto& description = std::get<ui::Text>(content.children[1].kind);
        EXPECT_EQ(description.content, card.description);
        EXPECT_EQ(description.size, 10);
    }
}

TEST(View, EveryInputBlockShowsItsFieldsAndSendsItsMessage) {
    const App app = labelled_app();
    const ui::Node root = view(app);
    for (const auto& block : kInputBlocks) {
        SCOPED_TRACE(block.key);
        App copy = app;
        EXPECT_EQ(std::get<ui::Text>(at(root, block.key + ".caption").kind).content, block.caption);
        EXPECT_TRUE(std::get<ui::Text>(at(root, block.key + ".caption").kind).caption);

        const auto& input = std::get<ui::TextInput>(at(root, block.key + ".input").kind);
        EXPECT_EQ(input.value, block.value(copy));
        // The labels are no numbers: each box says what its calculator counts it as.
        const std::string note = block.key == "elec.days" ? "Not a number: counted as 30" : "Not a number: counted as 0";
        EXPECT_EQ(input.unreadable, note);
        EXPECT_EQ(input.description, block.result ? note + ". " + block.what + " " + block.result(copy) : note);
        EXPECT_EQ(input.width, ui::Length::portion(3));
        ASSERT_NE(input.on_input, nullptr);
        EXPECT_EQ(input.on_input("probe"), block.sends) << to_text(input.on_input("probe"));

        const auto& result = std::get<ui::Text>(at(root, block.key + ".result").kind);
        EXPECT_EQ(result.content, block.result ? block.result(copy) : "");
        EXPECT_EQ(result.width, ui::Length::portion(4));
        EXPECT_TRUE(result.selectable);
        EXPECT_EQ(result.description, block.what);
    }
}

TEST(View, EveryOutputRowShowsItsCaptionAndValue) {
    const App app = labelled_app();
    const ui::Node root = view(app);
    for (const auto& row : kOutputRows) {
        SCOPED_TRACE(row.key);
        App copy = app;
        EXPECT_EQ(std::get<ui::Text>(at(root, row.key + ".caption").kind).content, row.caption);
        const auto& value = std::get<ui::Text>(at(root, row.key + ".value").kind);
        EXPECT_EQ(value.content, row.value(copy));
        EXPECT_EQ(value.size, 11);
        EXPECT_TRUE(value.selectable);
        EXPECT_EQ(value.description, row.what);
    }
}

TEST(View, TheThirdBreakEvenBlockNeverShowsAResult) {
    App app = new_app();
    for (const char* text : {"", "15", "abc"}) {
        update(app, BeFixed{"1000"});
        update(app, BePrice{"30"});
        update(app, BeVariable{text});
        const ui::Node root = view(app);
        EXPECT_EQ(std::get<ui::Text>(at(root, "be.variable.result").kind).content, "");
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
    const std::vector<Case> cases{
        {"-5", "", true},    {"", "-1", true},    {"-0.001", "4", true}, {"-inf", "", true}, {" -2 ", "-3", true},
        {"", "", false},     {"5", "4", false},   {"-0", "", false},     {"", "nan", false}, {"-abc", "", false},
        {"", "- 4", false},
    };
    // Below the last block, spaced as the card's own children are.
    const ui::Node fresh = view(new_app());
    const auto& last = std::get<ui::Column>(at(fresh, "ohm.last").kind);
    EXPECT_EQ(keys_of(last.children), (std::vector<std::string>{"ohm.voltage", "ohm.refusal"}));
    EXPECT_EQ(last.spacing, 5);
    EXPECT_EQ(last.width, ui::Length::fill());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power + " / " + c.resistance);
        App app = new_app();
        update(app, OhmCurrent{"2"});
        update(app, OhmPower{c.power});
        update(app, OhmResistance{c.resistance});
        const ui::Node root = view(app);
        const auto& refusal = std::get<ui::Text>(at(root, "ohm.refusal").kind);
        EXPECT_TRUE(refusal.alert);
        EXPECT_EQ(refusal.content, c.refused ? "power and resistance must be non-negative" : "");
        EXPECT_EQ(std::get<ui::Text>(at(root, "ohm.current.result").kind).content, c.refused ? "0 Amps(A)" : "2 Amps(A)");
    }
}

TEST(View, AFreshStartShowsEmptyBoxesAndTheInitialResults) {
    const ui::Node root = view(new_app());
    walk(root, [](const ui::Node& node) {
        if (auto* input = std::get_if<ui::TextInput>(&node.kind)) {
            EXPECT_EQ(input->value, "") << node.key;
        }
    });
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
    ASSERT_EQ(keys_of(row.children), (std::vector<std::string>{"token.prev", "token.model", "token.next"}));

    const auto& prev = std::get<ui::Button>(row.children[0].kind);
    EXPECT_EQ(prev.label, "\u25C0");
    EXPECT_EQ(prev.accessible_name, "Previous model");
    ASSERT_NE(prev.on_press, nullptr);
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
    for (const char* model : {"GPT-4o", "GPT-4"}) {
        const ui::Node tree = view(app);
        for (const char* arrow : {"token.prev", "token.next"})
            EXPECT_EQ(std::get<ui::Button>(at(tree, arrow).kind).description, std::string("Model ") + model);
        update(app, TokenNext{});
    }
}

TEST(View, ModelSelectorNamesTheSelectedModelAsTheArrowsMoveIt) {
    auto shown = [](const App& app) { return std::get<ui::Text>(at(view(app), "token.model").kind).content; };
    App app = new_app();
    std::vector<std::string> forward;
    for (int i = 0; i < 6; ++i) {
        update(app, TokenNext{});
        forward.push_back(shown(app));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet", "Claude 3 Opus",
                                                 "Claude 3 Haiku", "GPT-4o"}));
    update(app, TokenPrev{});
    EXPECT_EQ(shown(app), "Claude 3 Haiku");
}

TEST(View, KeysAreUniqueAndTheShapeNeverChanges) {
    const ui::Node fresh = view(new_app());
    App busy = labelled_app();
    update(busy, TokenNext{});
    const ui::Node later = view(busy);

    auto shape = [](const ui::Node& root) {
        std::vector<std::string> out;
        walk(root, [&](const ui::Node& node) { out.push_back(node.key + "#" + std::to_string(node.kind.index())); });
        return out;
    };
    const auto fresh_shape = shape(fresh);
    EXPECT_EQ(fresh_shape, shape(later));

    std::set<std::string> keys;
    walk(fresh, [&](const ui::Node& node) {
        EXPECT_FALSE(node.key.empty());
        EXPECT_TRUE(keys.insert(node.key).second) << "duplicate key " << node.key;
    });
    EXPECT_EQ(keys.size(), fresh_shape.size());
}

TEST(View, TypingIntoABoxChangesOnlyItsOwnCard) {
    const App before = new_app();
    const ui::Node before_view = view(before);
    int boxes = 0;
    for (const auto& card : kCards) {
        walk(at(before_view, card.key), [&](const ui::Node& node) {
            auto* input = std::get_if<ui::TextInput>(&node.kind);
            if (!input) return;
            ++boxes;
            SCOPED_TRACE(node.key);
            App after = before;
            update(after, input->on_input("7"));
            const ui::Node after_view = view(after);
            for (const auto& other : kCards) {
                const bool same = shown_texts(at(before_view, other.key)) == shown_texts(at(after_view, other.key));
                EXPECT_EQ(same, other.key != card.key) << other.key;
            }
            EXPECT_EQ(std::get<ui::TextInput>(at(after_view, node.key).kind).value, "7");
        });
    }
    EXPECT_EQ(boxes, 17);
}

}  // namespace
}  // namespace tessivo::gui
