#include "daemon/json/value.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <tuple>

namespace tessivo::json {

namespace {

constexpr std::size_t kLinearFindLimit = 8;

// Byte order of keys, as std::string's operator<, inline: keys mostly differ
// in their first byte, where a call to memcmp would cost more than the answer.
bool key_less(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

bool keys_ascending(std::span<const Object::Member> members) {
    for (std::size_t i = 1; i < members.size(); ++i) {
        if (!key_less(members[i - 1].first, members[i].first)) return false;
    }
    return true;
}

}  // namespace

const Value* Object::find(std::string_view key) const {
    // Requests have a handful of members: comparing lengths first skips most
    // of them without touching their bytes.
    if (members_.size() <= kLinearFindLimit) {
        for (const Member& member : members_) {
            if (member.first.size() == key.size() && member.first == key) return &member.second;
        }
        return nullptr;
    }
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return m.first < k; });
    if (it == members_.end() || it->first != key) return nullptr;
    return &it->second;
}

bool Object::appends(std::string_view key) const {
    return members_.empty() || key_less(members_.back().first, key);
}

void Object::insert_or_assign(std::string_view key, Value value) {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return key_less(m.first, k); });
    if (it != members_.end() && it->first == key) {
        it->second = std::move(value);
    } else {
        members_.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::move(value)));
    }
}

Object Object::from_members(std::vector<Member> members) {
    if (!keys_ascending(members)) return take_members(members);
    Object object;
    object.members_ = std::move(members);  // the usual request: adopted as it is
    return object;
}

Object Object::take_members(std::span<Member> members) {
    Object object;
    const std::size_t n = members.size();
    object.members_.reserve(n);
    auto position_less = [&](std::uint32_t a, std::uint32_t b) { return key_less(members[a].first, members[b].first); };
    if (keys_ascending(members)) {  // the usual small request: nothing to sort, nothing repeated
        for (Member& member : members) object.members_.push_back(std::move(member));
        return object;
    }
    // Sort positions, not members, so each member moves once. Stable, so the
    // last of a run of equal keys is the one read last, and it wins.
    std::uint32_t small[16];
    std::vector<std::uint32_t> large;
    std::uint32_t* order = small;
    if (n > std::size(small)) {
        large.resize(n);
        order = large.data();
    }
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    if (n <= std::size(small)) {
        for (std::size_t i = 1; i < n; ++i) {
            std::uint32_t moving = order[i];
            std::size_t j = i;
            for (; j > 0 && position_less(moving, order[j - 1]); --j) order[j] = order[j - 1];
            order[j] = moving;
        }
    } else {
        std::stable_sort(order, order + n, position_less);
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 < n && members[order[k + 1]].first == members[order[k]].first) continue;
        object.members_.push_back(std::move(members[order[k]]));
    }
    return object;
}

bool Object::operator==(const Object& other) const { return members_ == other.members_; }

double Value::number() const {
    if (auto u = std::get_if<std::uint64_t>(&data)) return static_cast<double>(*u);
    if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&data)) return *d;
    return 0.0;
}

}  // namespace tessivo::json
