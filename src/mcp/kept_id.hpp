#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "json/writer.hpp"
#include "mcp/message.hpp"

namespace tessivo::mcp {

// The id of the request being answered, kept as the JSON text a response
// writes for it in room of its own, so that a response saying memory ran
// out can still carry it without allocating. An id too long to keep here is
// left out, as one that could not be read.
class KeptId {
public:
    // The most bytes kept: a response with this id and the longest fixed
    // error text still fits the room the line loop keeps for one.
    static constexpr std::size_t kMaxBytes = 96;

    void keep(const Field& id) {
        size_ = 0;
        if (id.is(Field::Kind::Number) && id.text.size() <= kMaxBytes) {
            id.text.copy(text_.data(), id.text.size());
            size_ = id.text.size();
        } else if (id.is(Field::Kind::String) && id.text.size() * kMaxEscapedBytes + 2 <= kMaxBytes) {
            char* p = text_.data();
            *p++ = '"';
            p = json::write_string_content(p, id.text);
            *p++ = '"';
            size_ = static_cast<std::size_t>(p - text_.data());
        }
    }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    // The id as a response writes it: a string re-escaped, a number as its literal.
    std::string_view json() const { return {text_.data(), size_}; }

private:
    // What one byte of a string may take written: \u00XX.
    static constexpr std::size_t kMaxEscapedBytes = 6;
    std::array<char, kMaxBytes> text_{};
    std::size_t size_ = 0;
};

}  // namespace tessivo::mcp
