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

    const auto& row = std::get<ui::Row>(column.children[1].kind);
    EXPECT_EQ(row.spacing, 6);
    EXPECT_EQ(row.width, ui::Length::fill());
    EXPECT_EQ(row.vertical, ui::Align::Center);
    ASSERT_EQ(keys_of(row.children), (std::vector<std::string>{"ohm.power.input", "ohm.power.result"}));

    const auto& input = std::get<ui::TextInput>(row.children[0].kind);
    EXPECT_EQ(input.value, "12");
    EXPECT_EQ(input.accessible_name, "Power (W)");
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
