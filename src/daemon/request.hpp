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

    // How many members were kept: one for each key some tool reads, a
    // repeated key each time.
    std::size_t kept() const { return kept_; }

    void clear() {
        given_ = {};
        kept_ = 0;
        is_object_ = false;
    }
    void set_object(bool object) { is_object_ = object; }
    // Where the member `key`, whose code is `code`, is kept, or null when no
    // tool reads it; the member counts as given from now on.
    RequestMember* slot(std::string_view key, const KeyCode& code) {
        std::size_t index;
        if (!kMemberTable.find(code, key, index)) return nullptr;
        given_[index] = true;
        ++kept_;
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
    std::size_t kept_ = 0;
    bool is_object_ = false;
};

// The names of a request's top-level members that no tool reads, each once
// and in the order given, viewing into the request's text: the first kMax,
// then only how many more.
class UnreadNames {
public:
    static constexpr std::size_t kMax = 8;
    void add(std::string_view name);
    void clear() { count_ = more_ = 0; }
    bool empty() const { return count_ == 0; }
    std::span<const std::string_view> names() const { return {names_.data(), count_}; }
    std::size_t more() const { return more_; }

private:
    std::array<std::string_view, kMax> names_;
    std::size_t count_ = 0;
    std::size_t more_ = 0;
};

// The member as a double when it is a JSON number; any other kind, or no
// such member, gives `fallback`.
double num_field(const Request& request, std::string_view name, double fallback);

}  // namespace tessivo::daemon
