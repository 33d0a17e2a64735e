#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "calc/formats.hpp"
#include "daemon/output.hpp"

namespace tessivo::daemon {

// One reply object, written into the output as its members are added. Its
// members are added in ascending byte order of their keys, the order the
// reply is read in, so nothing is held or sorted: a calculator's in the order
// of its outputs, which the tool table checks, the others in fixed code.
class Reply {
public:
    // Written straight into `out`'s room. A reply that is never closed, as
    // when memory runs out while it is written, may leave part of itself in
    // `out`: whoever catches cuts `out` back.
    explicit Reply(Output& out);
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    // A text member, escaped as JSON asks.
    void add(std::string_view key, std::string_view text);
    // A text member known to need no escape, such as a name from the tool table.
    void add_plain(std::string_view key, std::string_view text);
    // A text member made of these pieces one after another, without joining
    // them first: a long piece costs the room of its reply only.
    void add_joined(std::string_view key, std::initializer_list<std::string_view> pieces);
    // Result texts of the core's formats. They hold nothing that JSON
    // escapes, so they are written as they are made.
    void add_num(std::string_view key, double value);
    void add_eng(std::string_view key, double value, std::string_view unit);
    void add_money(std::string_view key, double value);
    void add_pct(std::string_view key, double value);
    // A value already written as JSON text.
    void add_written(std::string_view key, std::string_view json);
    // An array of texts: open it, add each element, close it.
    void open_array(std::string_view key);
    void add_element(std::string_view text);
    void close_array();

    // Appends the closing brace and commits the reply to `out`: it is then
    // complete, and nothing may be added.
    void close();

    // For a writer that puts its members together itself, as a calculator's
    // reply does from constant pieces: room for `n` bytes at the pointer
    // returned; `commit` then takes what was written, up to `end`. Each
    // member ends with its comma, as above.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
        return p_;
    }
    void commit(char* end) { p_ = end; }
    // A text, escaped, and the comma after it: a member's value after its key.
    void text(std::string_view text);
    // The same for a text known to need no escape.
    void plain_text(std::string_view text) {
        char* p = room(text.size() + 3);
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        close_text(p + text.size());
    }

private:
    // Each member and element is written with the comma after it; closing the
    // object or array turns a last comma into its bracket.
    Output& out_;
    char* p_;    // next byte to write, in out_'s room
    char* end_;  // end of that room

    // Commits what is written and asks `out_` for more room.
    void grow(std::size_t n);
    void put(std::string_view bytes);
    // A text's escapes, without its quotes.
    void escaped(std::string_view text);
    void open_member(std::string_view key);
    // Opens a text member and returns where its unescaped text of at most
    // `bound` bytes goes; close_text then ends it.
    char* open_text(std::string_view key, std::size_t bound);
    void close_text(char* end) {
        end[0] = '"';
        end[1] = ',';
        p_ = end + 2;
    }
    // Replaces a last comma with `bracket`, or appends it after an opening one.
    void close_with(char bracket);
};

// Inline, so that the writers' constant keys, units and texts are copied
// without a call, and the write position stays in a register.

// Keys are plain names of the program's own: nothing in them to escape.
inline void Reply::open_member(std::string_view key) {
    char* p = room(key.size() + 3);
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    *p++ = '"';
    *p++ = ':';
    p_ = p;
}

inline char* Reply::open_text(std::string_view key, std::size_t bound) {
    // One room check for the key with its quotes and colon, and for the text with its quotes and comma.
    char* p = room(key.size() + bound + 6);
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    std::memcpy(p, "\":\"", 3);
    return p + 3;
}

inline void Reply::add(std::string_view key, std::string_view value) {
    open_member(key);
    text(value);
}

inline void Reply::add_plain(std::string_view key, std::string_view text) {
    char* p = open_text(key, text.size());
    std::memcpy(p, text.data(), text.size());
    close_text(p + text.size());
}

inline void Reply::add_num(std::string_view key, double value) {
    close_text(fmt_num_to(open_text(key, kMaxFormatted), value));
}

inline void Reply::add_eng(std::string_view key, double value, std::string_view unit) {
    close_text(fmt_eng_to(open_text(key, kMaxFormatted + unit.size()), value, unit));
}

inline void Reply::add_money(std::string_view key, double value) {
    close_text(fmt_money_to(open_text(key, kMaxFormatted), value));
}

inline void Reply::add_pct(std::string_view key, double value) {
    close_text(fmt_pct_to(open_text(key, kMaxFormatted), value));
}

// {"error": message}, into a reply that has no members yet. Out of line: in a
// calculator's flattened reply, the escape's scratch bytes made the whole
// reply check a stack guard.
[[gnu::noinline]] void error_reply(std::string_view message, Reply& reply);
// The same for a message of the program's own that needs no escape: it takes
// the room of its bytes only, as a reply that must fit the room kept for it.
void plain_error_reply(std::string_view message, Reply& reply);

// Whether json's writer writes `text` as it is, with nothing to escape: then
// plain_error_reply and add_plain may copy it. For the program's own constant
// texts, each asked once (out of line, as error_reply is).
[[gnu::noinline]] bool written_as_is(std::string_view text);

// unknown tool: "NAME". Send {"tool":"list"} for options.
void unknown_tool_reply(std::string_view name, Reply& reply);

}  // namespace tessivo::daemon
