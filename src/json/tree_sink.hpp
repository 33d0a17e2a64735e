#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/number.hpp"
#include "json/value.hpp"

namespace tessivo::json {

// The value of a number as the tree keeps it: its kind and nothing else.
Value value_of(const Number& number);

// Builds the value tree of what the reader reports. Objects keep their
// members in key order, of a repeated key the later member. A tree is freed
// recursively, so the reader's nesting limit must stay in force.
class TreeSink {
public:
    // The document, once the reader has read it.
    Value take() { return std::move(root_); }

    void begin_object() { open_.push_back(Open{true, {}, {}}); }
    void end_object() { close(); }
    void begin_array() { open_.push_back(Open{false, {}, {}}); }
    void end_array() { close(); }
    void key(std::string_view key) { open_.back().members.emplace_back(std::string(key), Value()); }
    void string(std::string_view text) { attach(Value(text)); }
    void number(const Number& number, std::string_view /*literal*/) { attach(value_of(number)); }
    void boolean(bool value) { attach(Value(value)); }
    void null() { attach(Value(nullptr)); }

private:
    struct Open {
        bool object;
        std::vector<Object::Member> members;
        Array items;
    };

    std::vector<Open> open_;
    Value root_;

    void close();
    void attach(Value value);
};

}  // namespace tessivo::json
