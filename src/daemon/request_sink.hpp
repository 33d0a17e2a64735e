#pragma once
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "json/number.hpp"
#include "daemon/request.hpp"

namespace tessivo::daemon {

// Fills a Request straight from the reader's events: of the top-level object,
// the members some tool reads, texts viewing into the text. Everything else
// is checked by the reader and not stored. With a KeyTally, the top-level
// keys are tallied there too.
template <class Tally = NoKeyTally>
class RequestSink {
public:
    static constexpr bool kTallies = !std::is_same_v<Tally, NoKeyTally>;

    // `text_end` ends the text the keys are in; their codes are read in words
    // up to it. A tally is cleared by its owner.
    RequestSink(Request& request, const char* text_end, Tally* tally = nullptr)
        : request_(request), text_end_(text_end), tally_(tally) {
        request.clear();
    }

    void begin_object() { begin_container(true); }
    void end_object() { --depth_; }
    void begin_array() { begin_container(false); }
    void end_array() { --depth_; }
    void key(std::string_view key) {
        if (depth_ != 1) return;
        member_ = request_.slot(key, key_code_in_text(key, text_end_));
        if constexpr (kTallies) {
            if (member_ != nullptr) [[likely]] {
                tally_->kept();
            } else {
                tally_->unread(key);
            }
        }
    }
    void string(std::string_view text) { set(RequestMember::Kind::Text, 0, text); }
    void number(const json::Number& number, std::string_view /*literal*/) {
        set(RequestMember::Kind::Number, number.as_double(), {});
    }
    void boolean(bool) { set(RequestMember::Kind::Other, 0, {}); }
    void null() { set(RequestMember::Kind::Other, 0, {}); }

private:
    Request& request_;
    const char* text_end_;
    Tally* tally_;
    std::size_t depth_ = 0;            // arrays and objects open around the current value
    RequestMember* member_ = nullptr;  // where the top-level member being read is kept, if anywhere

    void begin_container(bool object) {
        if (depth_ == 0) request_.set_object(object);
        set(RequestMember::Kind::Other, 0, {});
        ++depth_;
    }

    // Only the members of a top-level object count.
    void set(RequestMember::Kind kind, double number, std::string_view text) {
        if (depth_ != 1 || member_ == nullptr) return;
        member_->kind = kind;
        member_->number = number;
        member_->text = text;
    }
};

}  // namespace tessivo::daemon
