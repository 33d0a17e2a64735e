/*
 * Keeps an object's members in one vector, sorted by key without repeats. Lookups and single
 * insertions rely on that order for binary search, while a bulk build sorts once and then drops
 * repeated keys.
 */
#include "json/value.hpp"

#include <algorithm>
#include <tuple>

namespace tessivo::json {

namespace {

bool key_less(const Object::Member& member, std::string_view key) { return member.first < key; }

}  // namespace

const Value* Object::find(std::string_view key) const {
    auto it = std::lower_bound(members_.begin(), members_.end(), key, key_less);
    if (it == members_.end() || it->first != key) return nullptr;
    return &it->second;
}

// Strictly less, so an equal key takes the path that replaces its value.
bool Object::appends(std::string_view key) const { return members_.empty() || members_.back().first < key; }

void Object::insert_or_assign(std::string_view key, Value value) {
    auto it = std::lower_bound(members_.begin(), members_.end(), key, key_less);
    if (it != members_.end() && it->first == key) {
        it->second = std::move(value);
    } else {
        // The search stopped at the first larger key, so inserting here keeps the order.
        members_.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::move(value)));
    }
}

Object Object::from_members(std::vector<Member> members) {
    // Stable, so of a run of equal keys the last is the one read last.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.first < b.first; });
    Object object;
    object.members_.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members a=1, b=2, a=3 sort to a=1, a=3, b=2; the first is skipped, leaving a=3, b=2.
        if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
        object.members_.push_back(std::move(members[i]));
    }
    return object;
}

// Insertion order plays no part, as both sides are sorted.
bool Object::operator==(const Object& other) const { return members_ == other.members_; }

double Value::number() const {
    if (auto u = std::get_if<std::uint64_t>(&data)) return static_cast<double>(*u);
    if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&data)) return *d;
    return 0.0;
}

}  // namespace tessivo::json
