/*
 * Containers still being read wait on a stack; each finished value goes into the innermost one, or
 * becomes the root when none is open.
 */
#include "json/tree_sink.hpp"

#include <utility>

namespace tessivo::json {

Value value_of(const Number& number) {
    switch (number.kind) {
        case Number::Kind::Unsigned: return Value(number.unsigned_value);
        case Number::Kind::Signed: return Value(number.signed_value);
        case Number::Kind::Double: break;
    }
    return Value(number.double_value);
}

void TreeSink::close() {
    // Popped before attaching, so that the back of the stack is the parent.
    Open done = std::move(open_.back());
    open_.pop_back();
    attach(done.object ? Value(Object::from_members(std::move(done.members))) : Value(std::move(done.items)));
}

void TreeSink::attach(Value value) {
    if (open_.empty()) {
        root_ = std::move(value);
    } else if (Open& parent = open_.back(); parent.object) {
        // key() has already added this member with a null value.
        parent.members.back().second = std::move(value);
    } else {
        parent.items.push_back(std::move(value));
    }
}

}  // namespace tessivo::json
