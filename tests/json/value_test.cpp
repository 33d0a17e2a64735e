/*
 * Checks how an object stores its members and how a value reads as a number. Whether built key by
 * key with set or in one go with from_members, an object must iterate in byte order, hold a key
 * once and keep the value given last. Lookups must match the exact key, including its case.
 */
#include "json/value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessivo::json {
namespace {

std::vector<std::string> keys_of(const Object& object) {
    std::vector<std::string> keys;
    for (const auto& member : object) keys.push_back(member.first);
    return keys;
}

TEST(Object, SetKeepsKeysInByteOrderAndReplacesExistingOnes) {
    Object object;
    object.set("tool", Value("ohm"));
    object.set("b", Value(std::uint64_t{1}));
    object.set("B", Value(true));
    object.set("\xC3\xA9", Value(nullptr));  // non-ASCII sorts after every ASCII key
    object.set("", Value(std::int64_t{-1}));
    object.set("b", Value(std::uint64_t{2}));

    // Bytes decide the order: the empty key, then 0x42, 0x62, 0x74 and 0xC3, which counts as 195
    // and not as a negative char.
    EXPECT_EQ(keys_of(object), (std::vector<std::string>{"", "B", "b", "tool", "\xC3\xA9"}));
    ASSERT_NE(object.find("b"), nullptr);
    EXPECT_EQ(*object.find("b"), Value(std::uint64_t{2}));
    EXPECT_EQ(*object.find(""), Value(std::int64_t{-1}));
    EXPECT_EQ(object.find("c"), nullptr);
    EXPECT_EQ(object.find("Tool"), nullptr);
}

TEST(Object, FromMembersSortsAndLetsTheLaterDuplicateWin) {
    // Keys repeated out of order, few and many.
    for (int count : {3, 17, 500}) {
        std::vector<Object::Member> members;
        for (int round = 0; round < 3; ++round) {
            for (int k = count - 1; k >= 0; --k) {
                std::string key = "k";
                key += std::to_string(k);
                members.emplace_back(std::move(key), std::uint64_t(round * 1000 + k));
            }
        }
        Object object = Object::from_members(std::move(members));
        ASSERT_EQ(object.size(), static_cast<std::size_t>(count)) << count;
        std::string previous;
        bool first = true;
        for (const auto& [key, value] : object) {
            if (!first) {
                // Strictly less rules out a repeated key as well as a wrong order. The order is by
                // text, so k10 comes before k2.
                EXPECT_LT(previous, key);
            }
            first = false;
            previous = key;
            int k = std::stoi(key.substr(1));
            // The rounds add 0, 1000 and 2000 to k, so k5 is given 5, 1005 and 2005 and must end
            // as 2005.
            EXPECT_EQ(value, Value(std::uint64_t(2000 + k))) << key;
        }
    }
}

TEST(Value, NumberGivesTheNearestDoubleOfEveryKind) {
    const Value values[] = {Value(std::uint64_t{7}), Value(std::int64_t{-7}), Value(2.5), Value("7"), Value(true)};
    // Text and booleans give 0.0, even the text "7", so only is_number tells them from a real
    // zero.
    const double numbers[] = {7.0, -7.0, 2.5, 0.0, 0.0};
    const bool is_number[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(values[i].number(), numbers[i]) << i;
        EXPECT_EQ(values[i].is_number(), is_number[i]) << i;
    }
}

}  // namespace
}  // namespace tessivo::json
