#include "daemon/request.hpp"

namespace tessivo::daemon {

namespace {

// Keys are short and mostly differ in length or first byte, where a call to
// memcmp would cost more than the answer.
bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

const RequestMember* Request::find(std::string_view key) const {
    // From the back: the last member of a key is the one that counts.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (same_key(it->key, key)) return &*it;
    }
    return nullptr;
}

const std::string_view* Request::text(std::string_view key) const {
    const RequestMember* member = find(key);
    return member != nullptr && member->kind == RequestMember::Kind::Text ? &member->text : nullptr;
}

void Request::assign(const json::Object& object) {
    members_.clear();
    members_.reserve(object.size());
    for (const auto& [key, value] : object) {
        RequestMember& member = members_.emplace_back();
        member.key = key;
        if (value.is_number()) {
            member.kind = RequestMember::Kind::Number;
            member.number = value.number();
        } else if (const std::string* text = value.as_string()) {
            member.kind = RequestMember::Kind::Text;
            member.text = *text;
        }
    }
}

}  // namespace tessivo::daemon
