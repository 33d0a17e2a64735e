#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "daemon/name_table.hpp"
#include "daemon/catalogue.hpp"

// The member names a request keeps: those some tool reads. They come from
// the tool table, each name once: `tool`, `help`'s `name`, then every tool's
// inputs in table order.
namespace tessivo::daemon {

namespace request_members {

constexpr bool listed_before(std::string_view name, std::size_t tool, std::size_t input) {
    if (name == "tool" || name == "name") return true;
    for (std::size_t t = 0; t <= tool; ++t) {
        for (std::size_t i = 0; i < (t == tool ? input : tool_catalogue[t].inputs.size()); ++i) {
            if (tool_catalogue[t].inputs[i].name == name) return true;
        }
    }
    return false;
}

template <typename Visit>
constexpr void for_each_new_input(Visit visit) {
    for (std::size_t t = 0; t < tool_catalogue.size(); ++t) {
        for (std::size_t i = 0; i < tool_catalogue[t].inputs.size(); ++i) {
            if (!listed_before(tool_catalogue[t].inputs[i].name, t, i)) visit(tool_catalogue[t].inputs[i].name);
        }
    }
}

constexpr std::size_t count() {
    std::size_t n = 2;
    for_each_new_input([&n](std::string_view) { ++n; });
    return n;
}

}  // namespace request_members

inline constexpr std::size_t kRequestToolMember = 0;
inline constexpr std::size_t kRequestNameMember = 1;
inline constexpr std::size_t kMemberCount = request_members::count();

inline constexpr std::array<std::string_view, kMemberCount> kMemberNames = [] {
    std::array<std::string_view, kMemberCount> names{"tool", "name"};
    std::size_t n = 2;
    request_members::for_each_new_input([&](std::string_view name) { names[n++] = name; });
    return names;
}();

// A table of names up to a key code's size compares no bytes of a key.
inline constexpr std::size_t kLongestMember = [] {
    std::size_t longest = kCodedKeySize;
    for (std::string_view name : kMemberNames) longest = name.size() > longest ? name.size() : longest;
    return longest;
}();

// Hashing only the bytes every name has is the cheaper lookup; names alike in
// those bytes need each key's own head hashed.
inline constexpr bool kMembersNeedOwnHeads =
    !NameTable<kMemberCount, kLongestMember>(kMemberNames, NameTable<kMemberCount, kLongestMember>::kMayFail).spreads();

inline constexpr NameTable<kMemberCount, kLongestMember, kMembersNeedOwnHeads> kMemberTable{kMemberNames};

// The most inputs a tool has.
inline constexpr std::size_t kMostInputs = [] {
    std::size_t most = 0;
    for (const Tool& tool : tool_catalogue) most = tool.inputs.size() > most ? tool.inputs.size() : most;
    return most;
}();

// Where each input of each tool is kept: kInputMembers[tool][input].
inline constexpr auto kInputMembers = [] {
    std::array<std::array<std::uint8_t, kMostInputs>, tool_catalogue.size()> members{};
    for (std::size_t t = 0; t < tool_catalogue.size(); ++t) {
        for (std::size_t i = 0; i < tool_catalogue[t].inputs.size(); ++i) {
            members[t][i] = static_cast<std::uint8_t>(kMemberTable.find(tool_catalogue[t].inputs[i].name));
        }
    }
    return members;
}();

}  // namespace tessivo::daemon
