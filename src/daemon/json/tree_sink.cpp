#include "daemon/json/tree_sink.hpp"

#include <string>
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

bool TreeSink::keeps_next(const Selection*& inside) {
    if (skipped_depth_ > 0) return false;
    if (open_.empty()) {
        inside = keep_;
        return true;
    }
    const Open& parent = open_.back();
    if (parent.object) {
        inside = member_keep_;
        return !std::exchange(skip_member_, false);
    }
    if (parent.keep == nullptr) {
        inside = nullptr;
        return true;
    }
    inside = parent.keep->elements;
    return inside != nullptr;
}

void TreeSink::key(std::string_view key) {
    if (skipped_depth_ > 0) return;
    Open& parent = open_.back();
    member_keep_ = nullptr;
    if (parent.keep != nullptr) {
        const Selection::Field* field = nullptr;
        for (const Selection::Field& candidate : parent.keep->fields) {
            if (candidate.name == key) field = &candidate;
        }
        if (field == nullptr) {
            skip_member_ = true;
            return;
        }
        member_keep_ = field->value;
    }
    parent.members.emplace_back(std::string(key), Value());
}

void TreeSink::open(bool object) {
    const Selection* inside;
    if (!keeps_next(inside)) {
        ++skipped_depth_;
        return;
    }
    open_.push_back(Open{object, inside, {}, {}});
}

void TreeSink::close() {
    if (skipped_depth_ > 0) {
        --skipped_depth_;
        return;
    }
    Open done = std::move(open_.back());
    open_.pop_back();
    attach(done.object ? Value(Object::from_members(std::move(done.members))) : Value(std::move(done.items)));
}

void TreeSink::attach(Value value) {
    if (open_.empty()) {
        root_ = std::move(value);
    } else if (Open& parent = open_.back(); parent.object) {
        parent.members.back().second = std::move(value);
    } else {
        parent.items.push_back(std::move(value));
    }
}

}  // namespace tessivo::json
