#include "daemon/name_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "daemon/key_code.hpp"

namespace {

using namespace tessivo::daemon;

// Finds `key` as the request reader does: its code read in words from a text
// that goes on after it.
template <class Table>
std::size_t found_in_text(const Table& table, std::string_view key) {
    const std::string text = std::string(key) + "\":0,\"more\":1}";
    const std::string_view in_text(text.data(), key.size());
    std::size_t index = Table::kNone;
    return table.find(key_code_in_text(in_text, text.data() + text.size()), in_text, index) ? index : Table::kNone;
}

// Names longer than a key code: the two long ones share their length, first
// eight and last eight bytes, so only the bytes between tell them apart.
constexpr std::array<std::string_view, 5> kLongNames{"tool", "name", "interest_rate_per_year",
                                                      "interest_cost_per_year", "principal"};
constexpr NameTable<kLongNames.size(), 22> kLongTable{kLongNames};

TEST(NameTable, TellsLongNamesApartByTheBytesTheirCodesDoNotHold) {
    ASSERT_EQ(key_code("interest_rate_per_year").head, key_code("interest_cost_per_year").head);
    ASSERT_EQ(key_code("interest_rate_per_year").tail, key_code("interest_cost_per_year").tail);
    for (std::size_t i = 0; i < kLongNames.size(); ++i) {
        EXPECT_EQ(kLongTable.find(kLongNames[i]), i) << kLongNames[i];
        EXPECT_EQ(found_in_text(kLongTable, kLongNames[i]), i) << kLongNames[i];
    }
    // Same code as both long names, and neither of them.
    for (std::string_view key : {"interest_xxxx_per_year", "interest_rate_per_yea", "interest_rate_per_years", "tool_",
                                 "", "principa"}) {
        EXPECT_EQ(kLongTable.find(key), kLongTable.kNone) << key;
        EXPECT_EQ(found_in_text(kLongTable, key), kLongTable.kNone) << key;
    }
}

TEST(NameTable, ShortNamesLetNoLongerKeyIn) {
    constexpr std::array<std::string_view, 3> names{"tool", "sixteen_bytes_ab", "eight_by"};
    constexpr NameTable<names.size()> table{names};
    EXPECT_EQ(table.find("sixteen_bytes_ab"), 1u);
    EXPECT_EQ(found_in_text(table, "eight_by"), 2u);
    EXPECT_EQ(found_in_text(table, "sixteen_bytes_abc"), table.kNone);
    EXPECT_EQ(found_in_text(table, "eight_b"), table.kNone);
}

// More names than a table of 64 buckets spreads, short and long: name i is
// "m", its two digits, then x up to 3 + i % 25 bytes, each in a slot of 32.
constexpr std::size_t kMany = 100;
constexpr auto kManyBytes = [] {
    std::array<char, kMany * 32> bytes{};
    for (std::size_t i = 0; i < kMany; ++i) {
        char* slot = bytes.data() + 32 * i;
        slot[0] = 'm';
        slot[1] = static_cast<char>('0' + i / 10);
        slot[2] = static_cast<char>('0' + i % 10);
        for (std::size_t k = 3; k < 3 + i % 25; ++k) slot[k] = 'x';
    }
    return bytes;
}();
constexpr auto kManyNames = [] {
    std::array<std::string_view, kMany> names{};
    for (std::size_t i = 0; i < kMany; ++i) names[i] = std::string_view(kManyBytes.data() + 32 * i, 3 + i % 25);
    return names;
}();
constexpr NameTable<kMany, 27> kManyTable{kManyNames};

// Names alike in the bytes every name has, in length and in tail: "extra_00"
// to "extra_39" beside "tool" share their first four bytes and their length.
constexpr auto kAlikeBytes = [] {
    std::array<char, 40 * 8> bytes{};
    for (std::size_t i = 0; i < 40; ++i) {
        for (std::size_t k = 0; k < 6; ++k) bytes[8 * i + k] = "extra_"[k];
        bytes[8 * i + 6] = static_cast<char>('0' + i / 10);
        bytes[8 * i + 7] = static_cast<char>('0' + i % 10);
    }
    return bytes;
}();
constexpr auto kAlikeNames = [] {
    std::array<std::string_view, 41> names{"tool"};
    for (std::size_t i = 0; i < 40; ++i) names[i + 1] = std::string_view(kAlikeBytes.data() + 8 * i, 8);
    return names;
}();

TEST(NameTable, NamesAlikeInTheirCommonBytesAreSpreadByEachKeysOwnHead) {
    using Common = NameTable<kAlikeNames.size()>;
    static_assert(!Common(kAlikeNames, Common::kMayFail).spreads());
    static constexpr NameTable<kAlikeNames.size(), kCodedKeySize, true> table{kAlikeNames};
    for (std::size_t i = 0; i < kAlikeNames.size(); ++i) {
        EXPECT_EQ(found_in_text(table, kAlikeNames[i]), i) << kAlikeNames[i];
        EXPECT_EQ(found_in_text(table, kAlikeNames[i].substr(0, kAlikeNames[i].size() - 1)), table.kNone)
            << kAlikeNames[i];
    }
}

TEST(NameTable, FindsEachOfAHundredNamesShortAndLong) {
    for (std::size_t i = 0; i < kMany; ++i) {
        EXPECT_EQ(found_in_text(kManyTable, kManyNames[i]), i) << kManyNames[i];
        // One byte short, and one x too many: no name.
        EXPECT_EQ(found_in_text(kManyTable, std::string(kManyNames[i]) + "x"), kManyTable.kNone) << kManyNames[i];
    }
    EXPECT_EQ(kManyTable.find("m1"), kManyTable.kNone);
}

}  // namespace
