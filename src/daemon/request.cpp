#include "daemon/request.hpp"

namespace tessivo::daemon {

namespace {

double number_or(const RequestMember& member, double fallback) {
    return member.kind == RequestMember::Kind::Number ? member.number : fallback;
}

}  // namespace

const RequestMember& Request::member(std::string_view name) const {
    const std::size_t index = kMemberTable.find(key_code(name));
    return index == kMemberTable.kNone ? kAbsent : member_at(index);
}

void Request::assign(const json::Object& object) {
    clear();
    is_object_ = true;
    for (const auto& [key, value] : object) {
        RequestMember* member = slot(key_code(key));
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
    return number_or(request.member(name), fallback);
}

double Inputs::number(std::size_t input) const {
    return number_or(member(input), tool_catalogue[tool_].inputs[input].number_default);
}

std::string_view Inputs::text(std::size_t input) const {
    const RequestMember& given = member(input);
    return given.kind == RequestMember::Kind::Text ? given.text : tool_catalogue[tool_].inputs[input].text_default;
}

}  // namespace tessivo::daemon
