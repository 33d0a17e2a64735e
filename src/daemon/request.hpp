#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "json/value.hpp"
#include "daemon/key_code.hpp"
#include "daemon/request_members.hpp"

namespace tessivo::daemon {

// One member of a request object as the tools see it. A text views into the
// request's text or parsed value, which outlives the handling of the request.
struct RequestMember {
    enum class Kind : std::uint8_t { Absent, Number, Text, Other };
    Kind kind = Kind::Absent;
    double number = 0;      // a Number as the nearest double
    std::string_view text;  // a Text, unescaped
};

// The members of one request object that some tool reads, one for each
// member name, the later of a repeated name winning. Any other member is not
// kept, so a request costs the same whatever else its line holds.
class Request {
public:
    // Whether the request text was an object; only an object names a tool.
    bool is_object() const { return is_object_; }
    // The member of that name; Absent for a name no tool reads.
    const RequestMember& member(std::string_view name) const;
    const RequestMember& member_at(std::size_t index) const {
        return given_[index] ? members_[index] : kAbsent;
    }

    void clear() {
        given_ = {};
        is_object_ = false;
    }
    void set_object(bool object) { is_object_ = object; }
    // Where the member `key`, whose code is `code`, is kept, or null when no
    // tool reads it; the member counts as given from now on.
    RequestMember* slot(std::string_view key, const KeyCode& code) {
        std::size_t index;
        if (!kMemberTable.find(code, key, index)) return nullptr;
        given_[index] = true;
        return &members_[index];
    }
    // The members of `object`, viewing into it.
    void assign(const json::Object& object);

private:
    static constexpr RequestMember kAbsent{};
    std::array<RequestMember, kMemberCount> members_{};
    // Whether each member was given: a new request clears them all in a few
    // stores (3% of an ohm request's instructions, against clearing each
    // member), and a key marks its member with one, where a word of bits
    // took a shift and an or.
    std::array<bool, kMemberCount> given_{};
    bool is_object_ = false;
};

// What a server that names the members no tool reads keeps of a request's
// top-level keys besides the request: how many some tool reads (a repeated
// key each time), and the names of the others, each once and in the order
// given, viewing into the request's text: the first kMaxUnread, then only
// how many more.
class KeyTally {
public:
    static constexpr std::size_t kMaxUnread = 8;
    void clear() { kept_ = unread_count_ = more_unread_ = 0; }
    void kept() { ++kept_; }
    void unread(std::string_view name);

    std::size_t kept_count() const { return kept_; }
    bool all_read() const { return unread_count_ == 0; }
    std::span<const std::string_view> unread_names() const { return {unread_.data(), unread_count_}; }
    std::size_t more_unread() const { return more_unread_; }

private:
    std::size_t kept_ = 0;
    std::array<std::string_view, kMaxUnread> unread_;
    std::size_t unread_count_ = 0;
    std::size_t more_unread_ = 0;
};

// No tally: the daemon's sink counts nothing and pays nothing for it.
struct NoKeyTally {};

// The member as a double when it is a JSON number; any other kind, or no
// such member, gives `fallback`.
double num_field(const Request& request, std::string_view name, double fallback);

}  // namespace tessivo::daemon
