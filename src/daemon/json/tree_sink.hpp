#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "daemon/json/number.hpp"
#include "daemon/json/value.hpp"

namespace tessivo::json {

// Which parts of a document a TreeSink stores. Of an object it keeps the
// members named in `fields`, each with what is kept of its value (null: all
// of it); of an array, each element as `elements` says (null: none). A value
// that is not kept costs nothing; a kept array or object with nothing kept
// inside is stored empty, so its kind still shows. A selection keeps the
// members a reader looks at and the memory a request costs bounded by them.
struct Selection {
    struct Field {
        std::string_view name;
        const Selection* value;
    };
    std::span<const Field> fields;
    const Selection* elements = nullptr;
};

// The value of a number as the tree keeps it: its kind and nothing else.
Value value_of(const Number& number);

// Builds the value tree of what the reader reports: the whole document, or
// what a selection keeps of it. Objects keep their members in key order, of
// a repeated key the later member. A tree is freed recursively, so with the
// reader's nesting limit lifted, a selection must keep deep values out.
class TreeSink {
public:
    // Null keeps everything.
    explicit TreeSink(const Selection* keep = nullptr) : keep_(keep) {}

    // The document, once the reader has read it.
    Value take() { return std::move(root_); }

    void begin_object() { open(true); }
    void end_object() { close(); }
    void begin_array() { open(false); }
    void end_array() { close(); }
    void key(std::string_view key);
    // A value is made only when it is kept: a long text dropped costs nothing.
    void string(std::string_view text) {
        if (keeps_scalar()) attach(Value(text));
    }
    void number(const Number& number, std::string_view /*literal*/) {
        if (keeps_scalar()) attach(value_of(number));
    }
    void boolean(bool value) {
        if (keeps_scalar()) attach(Value(value));
    }
    void null() {
        if (keeps_scalar()) attach(Value(nullptr));
    }

private:
    struct Open {
        bool object;
        const Selection* keep;  // what is kept inside it; null: everything
        std::vector<Object::Member> members;
        Array items;
    };

    const Selection* keep_;
    std::vector<Open> open_;
    std::size_t skipped_depth_ = 0;  // inside a value that is not kept
    bool skip_member_ = false;       // the value of the last key is not kept
    const Selection* member_keep_ = nullptr;
    Value root_;

    // Whether the value that begins now is kept, and what is kept inside it.
    bool keeps_next(const Selection*& inside);
    bool keeps_scalar() {
        const Selection* inside;
        return keeps_next(inside);
    }
    void open(bool object);
    void close();
    void attach(Value value);
};

}  // namespace tessivo::json
