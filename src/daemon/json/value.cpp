#include "daemon/json/value.hpp"

#include <algorithm>

namespace tessivo::json {

namespace {

bool key_less(const Object::Member& a, const Object::Member& b) { return a.first < b.first; }

}  // namespace

const Value* Object::find(std::string_view key) const {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return m.first < k; });
    if (it == members_.end() || it->first != key) return nullptr;
    return &it->second;
}

void Object::set(std::string key, Value value) {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, const std::string& k) { return m.first < k; });
    if (it != members_.end() && it->first == key) {
        it->second = std::move(value);
    } else {
        members_.emplace(it, std::move(key), std::move(value));
    }
}

Object Object::from_members(std::vector<Member> members) {
    Object object;
    object.members_ = std::move(members);
    auto& m = object.members_;
    if (std::is_sorted(m.begin(), m.end(), [](const Member& a, const Member& b) { return a.first <= b.first; })) {
        return object;  // already strictly ascending: the usual small request
    }
    // Stable, so equal keys keep their input order and the last of each run wins.
    if (m.size() <= 16) {
        for (std::size_t i = 1; i < m.size(); ++i) {
            for (std::size_t j = i; j > 0 && key_less(m[j], m[j - 1]); --j) std::swap(m[j], m[j - 1]);
        }
    } else {
        std::stable_sort(m.begin(), m.end(), key_less);
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (i + 1 < m.size() && m[i + 1].first == m[i].first) continue;
        if (out != i) m[out] = std::move(m[i]);
        ++out;
    }
    m.erase(m.begin() + static_cast<std::ptrdiff_t>(out), m.end());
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
