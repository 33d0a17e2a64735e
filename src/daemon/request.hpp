#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "daemon/json/value.hpp"
#include "daemon/key_code.hpp"

namespace tessivo::daemon {

// One member of a request object as the tools see it. The views point into the
// request's text or parsed value, which outlive the handling of the request.
struct RequestMember {
    enum class Kind : std::uint8_t { Number, Text, Other };
    std::string_view key;
    KeyCode code;  // of `key`
    Kind kind = Kind::Other;
    double number = 0;      // a Number as the nearest double
    std::string_view text;  // a Text, unescaped
};

// The members of one request object in the order they were read; of repeated
// keys the later member wins. Reused from one request to the next, so serving
// a request allocates nothing once it has seen as many members.
class Request {
public:
    // The winning member of that key, or nullptr.
    const RequestMember* find(std::string_view key) const;
    // The text of that member when it is a text, or nullptr.
    const std::string_view* text(std::string_view key) const;

    std::span<const RequestMember> members() const { return members_; }

    // Whether the request text was an object; only an object can name a tool.
    bool is_object() const { return is_object_; }

    void clear() {
        members_.clear();
        is_object_ = false;
    }
    void set_object(bool object) { is_object_ = object; }
    void add(const RequestMember& member) { members_.push_back(member); }
    // The members of `object`, viewing into it.
    void assign(const json::Object& object);

private:
    std::vector<RequestMember> members_;
    bool is_object_ = false;
};

}  // namespace tessivo::daemon
