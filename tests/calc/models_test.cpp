#include "calc/models.hpp"

#include "calc/token_cost.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessivo {
namespace {

TEST(ModelTable, RowsByIndex) {
    const std::vector<std::string> names = {"GPT-4o", "GPT-4", "GPT-3.5 Turbo",
                                            "Claude 3.5 Sonnet", "Claude 3 Opus", "Claude 3 Haiku"};
    const std::vector<double> input = {2.5, 30, 0.5, 3, 15, 0.25};
    const std::vector<double> output = {10, 60, 1.5, 15, 75, 1.25};
    for (std::uint8_t i = 0; i < 6; ++i) {
        EXPECT_EQ(names[i], model_name(i));
        EXPECT_EQ(input[i], model_input_price(i));
        EXPECT_EQ(output[i], model_output_price(i));
    }
}

// A row made from a number past the table is its last row, wherever it is
// made: in the window's state, in a calculator's inputs, or directly.
TEST(ModelRow, ANumberPastTheTableIsItsLastRow) {
    const std::uint8_t last = static_cast<std::uint8_t>(kModels.size() - 1);
    for (const std::size_t number : {std::size_t{0}, std::size_t{3}, std::size_t{last}, std::size_t{last} + 1,
                                     std::size_t{255}, std::size_t{256}, ~std::size_t{0}}) {
        const ModelRow row = number;
        EXPECT_EQ(row, number < kModels.size() ? number : last) << number;
        EXPECT_EQ(model_name(row), kModels[row].name) << number;
    }
    TokenState state{.input_tokens = "1000000", .output_tokens = "1000000"};
    state.model = 200;
    state.recalculate();
    TokenState at_last{.input_tokens = "1000000", .output_tokens = "1000000"};
    at_last.model = last;
    at_last.recalculate();
    EXPECT_EQ(state, at_last);
    EXPECT_EQ(token_cost({.model = kModels.size(), .input_tokens = 1e6}).input_cost, kModels[last].input_price);
}

TEST(ParseModel, FullLowerCaseMapping) {
    struct Case {
        std::string name;
        std::optional<std::uint8_t> index;
    };
    const std::vector<Case> cases = {
        {"gpt-4o", 0},
        {"GPT-4O", 0},
        {"GPT-4o", 0},
        {"Gpt-4", 1},
        {"gpt-3.5 turbo", 2},
        {"CLAUDE 3.5 SONNET", 3},
        {"claude 3 opus", 4},
        {"claude 3 haiku", 5},
        {"Claude 3 Haiku", 5},
        {"Claude 3 Hai\u212Au", 5},  // KELVIN SIGN lower-cases to k
        {"CLAUDE 3 HAI\u212AU", 5},
        {"gpt4o", std::nullopt},
        {"gpt-4-turbo", std::nullopt},
        {"claude-3-opus", std::nullopt},
        {" gpt-4o", std::nullopt},
        {"gpt-4o ", std::nullopt},
        {"", std::nullopt},
        {"Claude 3 Ha\u0130ku", std::nullopt},  // U+0130 lower-cases to "i" and U+0307
        {"Claude 3 Ha\u0131ku", std::nullopt},  // dotless i stays itself
        {"Claude 3 Haiku\u0307", std::nullopt},
        {"Claude 3 Hai\u212Bu", std::nullopt},  // ANGSTROM SIGN lower-cases to U+00E5
        {"\xEF\xBC\xA7PT-4o", std::nullopt},    // fullwidth G lower-cases to fullwidth g
        {"Claude 3 Hai\xE2\x84", std::nullopt},  // cut-off sequence
        {"Claude 3 Hai\xE2\x84\xAA" "u", 5},
        {std::string("gpt-4o\0", 7), std::nullopt},
        {"claude 3.5 sonnets", std::nullopt},  // one past the longest name
        // Control bytes that would read as a name's '-', digit or space if
        // lower-casing touched more than the capitals.
        {"gpt\x0D" "4o", std::nullopt},
        {"GPT-\x14o", std::nullopt},
        {std::string("claude\x00" "3 opus", 13), std::nullopt},
        {"CLAUDE 3.5 SONNE\x14", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.index, parse_model(c.name)) << '"' << c.name << '"';
}

TEST(ParseModel, EveryTableNameFindsItsOwnRow) {
    for (std::uint8_t i = 0; i < 6; ++i) EXPECT_EQ(std::optional<std::uint8_t>(i), parse_model(model_name(i)));
}

}  // namespace
}  // namespace tessivo
