#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace tessivo::json {

struct Value;
using Array = std::vector<Value>;

// An object's members, kept sorted by the bytes of their keys with unique keys,
// so lookups are binary searches and writing needs no sort.
class Object {
public:
    using Member = std::pair<std::string, Value>;

    const Value* find(std::string_view key) const;
    // Inserts the member, or replaces the value of an existing key. The value
    // is built in its place from `value` when the key comes after the last
    // one, as when a reply is built in key order.
    template <typename T>
    void set(std::string_view key, T&& value);
    // Builds an object from members in the order they were read; of repeated
    // keys the later member wins. One sort instead of one insertion per
    // member, so a huge object costs n log n.
    static Object from_members(std::vector<Member> members);

    using const_iterator = std::vector<Member>::const_iterator;

    // Defined below Value: the members' type is complete only there.
    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    void reserve(std::size_t n);

    bool operator==(const Object& other) const;

private:
    std::vector<Member> members_;

    bool appends(std::string_view key) const;
    void insert_or_assign(std::string_view key, Value value);
};

struct Value {
    using Storage =
        std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object>;
    Storage data;

    Value() : data(nullptr) {}
    Value(std::nullptr_t) : data(nullptr) {}
    Value(bool b) : data(b) {}
    Value(std::uint64_t u) : data(u) {}
    Value(std::int64_t i) : data(i) {}
    Value(double d) : data(d) {}
    // By reference, so a temporary moves once, straight into the value.
    Value(std::string&& s) : data(std::move(s)) {}
    Value(const std::string& s) : data(s) {}
    Value(std::string_view s) : data(std::in_place_type<std::string>, s) {}
    Value(const char* s) : data(std::in_place_type<std::string>, s) {}
    Value(Array&& a) : data(std::move(a)) {}
    Value(const Array& a) : data(a) {}
    Value(Object&& o) : data(std::move(o)) {}
    Value(const Object& o) : data(o) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
    bool is_number() const {
        return std::holds_alternative<std::uint64_t>(data) || std::holds_alternative<std::int64_t>(data) ||
               std::holds_alternative<double>(data);
    }
    const std::string* as_string() const { return std::get_if<std::string>(&data); }
    const Object* as_object() const { return std::get_if<Object>(&data); }
    const Array* as_array() const { return std::get_if<Array>(&data); }
    // The number as the nearest double; only meaningful when is_number().
    double number() const;

    bool operator==(const Value& other) const { return data == other.data; }
};

inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline void Object::reserve(std::size_t n) { members_.reserve(n); }

template <typename T>
void Object::set(std::string_view key, T&& value) {
    if (appends(key)) {
        members_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<T>(value)));
    } else {
        insert_or_assign(key, Value(std::forward<T>(value)));
    }
}

}  // namespace tessivo::json
