#include "gui/blocks.hpp"

#include <gtest/gtest.h>

#include "tree.hpp"

namespace tessivo::gui {
namespace {

using test::keys_of;

TEST(InputBlock, IsACaptionAboveAnInputBoxAndItsResult) {
    const ui::Node block = q_block("Power (W)", "12", "16 Watts(W)", "power", make<OhmPower>, "ohm.power");

    ASSERT_EQ(block.key, "ohm.power");
    const auto& column = std::get<ui::Column>(block.kind);
    EXPECT_EQ(column.spacing, 2);
    EXPECT_EQ(column.width, ui::Length::fill());
    EXPECT_EQ(column.horizontal, ui::Align::Start);
    ASSERT_EQ(keys_of(column.children), (std::vector<std::string>{"ohm.power.caption", "ohm.power.row"}));

    const auto& caption = std::get<ui::Text>(column.children[0].kind);
    EXPECT_EQ(caption.content, "Power (W)");
    EXPECT_EQ(caption.size, 11);
    EXPECT_EQ(caption.width, ui::Length::content());
    EXPECT_FALSE(caption.selectable);
    EXPECT_TRUE(caption.caption);  // names and labels the box below it

    const auto& row = std::get<ui::Row>(column.children[1].kind);
    EXPECT_EQ(row.spacing, 6);
    EXPECT_EQ(row.width, ui::Length::fill());
    EXPECT_EQ(row.vertical, ui::Align::Center);
    ASSERT_EQ(keys_of(row.children), (std::vector<std::string>{"ohm.power.input", "ohm.power.result"}));

    const auto& input = std::get<ui::TextInput>(row.children[0].kind);
    EXPECT_EQ(input.value, "12");
    EXPECT_EQ(input.description, "Power 16 Watts(W)");
    EXPECT_EQ(input.padding, 4);
    EXPECT_EQ(input.size, ui::kDefaultTextSize);
    EXPECT_EQ(input.width, ui::Length::portion(3));
    ASSERT_NE(input.on_input, nullptr);
    EXPECT_EQ(input.on_input("123"), Message{OhmPower{"123"}});
    EXPECT_EQ(input.on_input(""), Message{OhmPower{""}});

    const auto& result = std::get<ui::Text>(row.children[1].kind);
    EXPECT_EQ(result.content, "16 Watts(W)");
    EXPECT_EQ(result.size, ui::kDefaultTextSize);
    EXPECT_EQ(result.width, ui::Length::portion(4));
    EXPECT_EQ(result.vertical, ui::Align::Center);
    EXPECT_TRUE(result.selectable);
    EXPECT_EQ(result.description, "Power");
    EXPECT_EQ(input.unreadable, "");
}

// A text the calculator cannot read is marked on its box, with what it counts
// as instead: never a silent 0.
TEST(InputBlock, MarksATextThatIsNotANumberWithWhatItCountsAs) {
    struct Case {
        std::string text;
        bool marked;
    };
    const std::vector<Case> cases{
        {"1,000", true}, {"$100", true}, {"1,5", true},  {"5%", true},   {"12abc", true},
        {"0x10", true},  {"1_000", true}, {"\uFF11\uFF10\uFF10", true},  // fullwidth digits
        {"-", true},     {".", true},    {"1e", true},   {"1 2", true},  {"\u200B5", true},
        {"", false},     {"   ", false}, {"\u3000\t", false}, {"12", false}, {" 12 ", false},
        {"-2", false},   {"+.5", false}, {"1e3", false}, {"inf", false}, {"NaN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        const ui::Node block = q_block("Cost Price ($)", c.text, "200", "profit", make<MarginCost>, "margin.cost");
        const auto& input = std::get<ui::TextInput>(std::get<ui::Row>(std::get<ui::Column>(block.kind).children[1].kind).children[0].kind);
        EXPECT_EQ(input.value, c.text);
        EXPECT_EQ(input.unreadable, c.marked ? "Not a number: counted as 0" : "");
        EXPECT_EQ(input.description, c.marked ? "Not a number: counted as 0. Profit 200" : "Profit 200");
    }
    // Days per month count as 30; a box without a result says only what it counts as.
    EXPECT_EQ(unreadable_note("thirty", 30), "Not a number: counted as 30");
    const ui::Node days = q_block("Days / Month", "x", "$4.50", "monthly_cost", make<ElecDays>, "elec.days", 30);
    const auto& days_row = std::get<ui::Row>(std::get<ui::Column>(days.kind).children[1].kind);
    EXPECT_EQ(std::get<ui::TextInput>(days_row.children[0].kind).description,
              "Not a number: counted as 30. Monthly cost $4.50");
    const ui::Node bare = q_block("Variable Cost / Unit ($)", "ten", "", "", make<BeVariable>, "be.variable");
    const auto& bare_row = std::get<ui::Row>(std::get<ui::Column>(bare.kind).children[1].kind);
    EXPECT_EQ(std::get<ui::TextInput>(bare_row.children[0].kind).description, "Not a number: counted as 0");
}

// A text typing may still make a number waits for the user to finish it;
// the rest of the grammar's prefixes and non-prefixes.
TEST(InputBlock, ATextOnItsWayToANumberIsProvisional) {
    struct Case {
        std::string text;
        bool can_become;
    };
    const std::vector<Case> cases{
        {"-", true},    {"+", true},     {".", true},     {"-.", true},   {"1e", true},   {"1e-", true},
        {"1.5e+", true}, {" -", true},    {"\u00A0.", true}, {"i", true},   {"-INFIN", true}, {"Na", true},
        {"12", true},   {"", true},      {"e", false},    {".e", false},  {"1e5e", false}, {"--", false},
        {"1,", false},  {"- ", false},   {"1e+-", false}, {"infx", false}, {"nans", false}, {"$", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        EXPECT_EQ(can_become_number(c.text), c.can_become);
        const ui::Node block = q_block("Power (W)", c.text, "0 Watts(W)", "power", make<OhmPower>, "ohm.power");
        const auto& input = std::get<ui::TextInput>(
            std::get<ui::Row>(std::get<ui::Column>(block.kind).children[1].kind).children[0].kind);
        // Only a mark waits; what the calculator counts the text as does not change.
        EXPECT_EQ(input.provisional, c.can_become && !input.unreadable.empty());
    }
}

// The rest of the card: why it refuses first, the output rows last; a box
// whose own value is refused is marked with the reason, said only once.
TEST(InputBlock, TellsTheCardsRefusalFirstAndItsRowsLast) {
    const auto input_of = [](const ui::Node& block) {
        return std::get<ui::TextInput>(std::get<ui::Row>(std::get<ui::Column>(block.kind).children[1].kind).children[0].kind);
    };
    const BlockContext refused{.refusal = "no negatives", .refused_here = true, .card_results = "Markup 25 %"};
    const auto marked = input_of(q_block("A", "-4", "0", "profit", make<MarginCost>, "k", 0, refused));
    EXPECT_EQ(marked.unreadable, "no negatives");
    EXPECT_FALSE(marked.provisional);
    EXPECT_EQ(marked.description, "no negatives. Profit 0. Markup 25 %");

    BlockContext elsewhere = refused;
    elsewhere.refused_here = false;
    const auto unreadable = input_of(q_block("A", "x", "0", "profit", make<MarginCost>, "k", 0, elsewhere));
    EXPECT_EQ(unreadable.unreadable, "Not a number: counted as 0");
    EXPECT_EQ(unreadable.description, "no negatives. Not a number: counted as 0. Profit 0. Markup 25 %");
    const auto bare = input_of(q_block("A", "1", "", "", make<MarginCost>, "k", 0, {.card_results = "Markup 25 %"}));
    EXPECT_EQ(bare.description, "Markup 25 %");
}

TEST(AlertText, IsADangerTextThatIsEmptyWithoutARefusal) {
    for (std::string_view message : {"power and resistance must be non-negative", ""}) {
        const ui::Node node = alert_text(message, "ohm.refusal");
        EXPECT_EQ(node.key, "ohm.refusal");
        const auto& text = std::get<ui::Text>(node.kind);
        EXPECT_EQ(text.content, message);
        EXPECT_TRUE(text.alert);
        EXPECT_EQ(text.size, ui::kDefaultTextSize);
        EXPECT_FALSE(text.selectable);
    }
}

TEST(InputBlock, AnEmptyResultKeepsItsShareAndTheBoxKeepsItsWidth) {
    const ui::Node block = q_block("Variable Cost / Unit ($)", "", "", "", make<BeVariable>, "be.variable");
    const auto& row = std::get<ui::Row>(std::get<ui::Column>(block.kind).children[1].kind);
    const auto& input = std::get<ui::TextInput>(row.children[0].kind);
    const auto& result = std::get<ui::Text>(row.children[1].kind);
    EXPECT_EQ(input.value, "");
    EXPECT_EQ(input.width, ui::Length::portion(3));
    EXPECT_EQ(result.content, "");
    EXPECT_EQ(result.width, ui::Length::portion(4));
    // Nothing to describe either box or text with.
    EXPECT_EQ(input.description, "");
    EXPECT_EQ(result.description, "");
}

TEST(OutputRow, IsACaptionAndAValueSplitLikeAnInputRow) {
    const ui::Node row_node = io_row("Markup", "66.66667 %", "markup", "margin.markup");

    ASSERT_EQ(row_node.key, "margin.markup");
    const auto& row = std::get<ui::Row>(row_node.kind);
    EXPECT_EQ(row.spacing, 6);
    EXPECT_EQ(row.width, ui::Length::fill());
    EXPECT_EQ(row.vertical, ui::Align::Center);
    ASSERT_EQ(keys_of(row.children), (std::vector<std::string>{"margin.markup.caption", "margin.markup.value"}));

    const auto& caption = std::get<ui::Text>(row.children[0].kind);
    EXPECT_EQ(caption.content, "Markup");
    EXPECT_EQ(caption.size, 11);
    EXPECT_EQ(caption.width, ui::Length::portion(3));

    const auto& value = std::get<ui::Text>(row.children[1].kind);
    EXPECT_EQ(value.content, "66.66667 %");
    EXPECT_EQ(value.size, 11);
    EXPECT_EQ(value.width, ui::Length::portion(4));
    EXPECT_EQ(value.vertical, ui::Align::Center);
    EXPECT_TRUE(value.selectable);
    EXPECT_EQ(value.description, "Markup");
}

TEST(SpokenName, IsTheReplyMemberInWords) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"monthly_cost", "Monthly cost"}, {"daily_kwh", "Daily kWh"}, {"roi", "ROI"},
        {"power", "Power"},               {"total_cost", "Total cost"}, {"", ""},
    };
    for (const auto& [name, spoken] : cases) EXPECT_EQ(spoken_name(name), spoken) << name;
}

}  // namespace
}  // namespace tessivo::gui
