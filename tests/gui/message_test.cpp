#include "gui/message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessivo::gui {
namespace {

TEST(MessageText, NamesEveryVariantInDeclarationOrder) {
    const std::vector<std::pair<Message, std::string>> cases{
        {OhmPower{"1"}, "OhmPower(\"1\")"},
        {OhmCurrent{"1"}, "OhmCurrent(\"1\")"},
        {OhmResistance{"1"}, "OhmResistance(\"1\")"},
        {OhmVoltage{"1"}, "OhmVoltage(\"1\")"},
        {MarginCost{"1"}, "MarginCost(\"1\")"},
        {MarginSell{"1"}, "MarginSell(\"1\")"},
        {RoiInvestment{"1"}, "RoiInvestment(\"1\")"},
        {RoiRevenue{"1"}, "RoiRevenue(\"1\")"},
        {TokenPrev{}, "TokenPrev"},
        {TokenNext{}, "TokenNext"},
        {TokenInputTok{"1"}, "TokenInputTok(\"1\")"},
        {TokenOutputTok{"1"}, "TokenOutputTok(\"1\")"},
        {ElecPower{"1"}, "ElecPower(\"1\")"},
        {ElecHours{"1"}, "ElecHours(\"1\")"},
        {ElecDays{"1"}, "ElecDays(\"1\")"},
        {ElecRate{"1"}, "ElecRate(\"1\")"},
        {BeFixed{"1"}, "BeFixed(\"1\")"},
        {BePrice{"1"}, "BePrice(\"1\")"},
        {BeVariable{"1"}, "BeVariable(\"1\")"},
    };
    ASSERT_EQ(cases.size(), std::variant_size_v<Message>);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].first.index(), i) << cases[i].second;
        EXPECT_EQ(to_text(cases[i].first), cases[i].second);
    }
}

TEST(MessageText, QuotesAndEscapesThePayload) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", R"(OhmPower(""))"},
        {"12\"x", R"(OhmPower("12\"x"))"},
        {"a\\b", R"(OhmPower("a\\b"))"},
        {"1\n2\t3\r", R"(OhmPower("1\n2\t3\r"))"},
        {std::string("a\0b", 3), R"(OhmPower("a\0b"))"},
        {"\x01\x1f\x7f", R"(OhmPower("\u{1}\u{1f}\u{7f}"))"},
        {" 12 ", R"(OhmPower(" 12 "))"},
        {"4 \u03A9", "OhmPower(\"4 \u03A9\")"},  // UTF-8 kept as typed
    };
    for (const auto& [payload, text] : cases) EXPECT_EQ(to_text(OhmPower{payload}), text);
}

}  // namespace
}  // namespace tessivo::gui
