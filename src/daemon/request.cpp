#include "daemon/request.hpp"

namespace tessivo::daemon {

const RequestMember* Request::find(std::string_view key) const {
    const KeyCode code = key_code(key);
    // From the back: the last member of a key is the one that counts.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (same_code(it->code, code) && (key.size() <= kCodedKeySize || it->key == key)) return &*it;
    }
    return nullptr;
}

const std::string_view* Request::text(std::string_view key) const {
    const RequestMember* member = find(key);
    return member != nullptr && member->kind == RequestMember::Kind::Text ? &member->text : nullptr;
}

void Request::assign(const json::Object& object) {
    clear();
    is_object_ = true;
    members_.reserve(object.size());
    for (const auto& [key, value] : object) {
        RequestMember& member = members_.emplace_back();
        member.key = key;
        member.code = key_code(key);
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
