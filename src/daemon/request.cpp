#include "daemon/request.hpp"

namespace tessivo::daemon {

const RequestMember& Request::member(std::string_view name) const {
    const std::size_t index = kMemberTable.find(name);
    return index == kMemberTable.kNone ? kAbsent : member_at(index);
}

void Request::assign(const json::Object& object) {
    clear();
    is_object_ = true;
    for (const auto& [key, value] : object) {
        RequestMember* member = slot(key, key_code(key));
        if (member == nullptr) continue;
        member->kind = RequestMember::Kind::Other;
        if (value.is_number()) {
            member->kind = RequestMember::Kind::Number;
            member->number = value.number();
        } else if (const std::string* text = value.as_string()) {
            member->kind = RequestMember::Kind::Text;
            member->text = *text;
        }
    }
}

double num_field(const Request& request, std::string_view name, double fallback) {
    const RequestMember& member = request.member(name);
    return member.kind == RequestMember::Kind::Number ? member.number : fallback;
}


void KeyTally::unread(std::string_view name) {
    for (std::size_t i = 0; i < unread_count_; ++i) {
        if (unread_[i] == name) return;
    }
    if (unread_count_ < kMaxUnread) {
        unread_[unread_count_++] = name;
    } else {
        ++more_unread_;
    }
}

}  // namespace tessivo::daemon
