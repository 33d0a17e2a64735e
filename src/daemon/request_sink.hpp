#pragma once
#include <cstddef>
#include <string_view>

#include "daemon/json/number.hpp"
#include "daemon/request.hpp"

namespace tessivo::daemon {

// Fills a Request straight from the reader's events: the top-level members
// whose values are numbers or texts, viewing into the text, and the kind of
// the others. Whatever is nested is checked by the reader and not stored.
class RequestSink {
public:
    // `text_end` ends the text the keys are in; their codes are read in words up to it.
    RequestSink(Request& request, const char* text_end) : request_(request), text_end_(text_end) { request.clear(); }

    void begin_object() { begin_container(true); }
    void end_object() { --depth_; }
    void begin_array() { begin_container(false); }
    void end_array() { --depth_; }
    void key(std::string_view key) {
        if (depth_ == 1) key_ = key;
    }
    void string(std::string_view text) { add(RequestMember::Kind::Text, 0, text); }
    void number(const json::Number& number, std::string_view /*literal*/) {
        add(RequestMember::Kind::Number, number.as_double(), {});
    }
    void boolean(bool) { add(RequestMember::Kind::Other, 0, {}); }
    void null() { add(RequestMember::Kind::Other, 0, {}); }

private:
    Request& request_;
    const char* text_end_;
    std::size_t depth_ = 0;  // arrays and objects open around the current value
    std::string_view key_;   // of the top-level member being read

    void begin_container(bool object) {
        if (depth_ == 0) request_.set_object(object);
        add(RequestMember::Kind::Other, 0, {});
        ++depth_;
    }

    // Only the members of a top-level object count.
    void add(RequestMember::Kind kind, double number, std::string_view text) {
        if (depth_ != 1 || !request_.is_object()) return;
        RequestMember member;
        member.key = key_;
        member.code = key_code_in_text(key_, text_end_);
        member.kind = kind;
        member.number = number;
        member.text = text;
        request_.add(member);
    }
};

}  // namespace tessivo::daemon
