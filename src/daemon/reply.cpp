/*
 * Builds one JSON object directly in an Output's spare room, with p_ running ahead of the size the
 * Output knows. Members leave a comma behind them, which closing the array or object overwrites
 * with its bracket. The Output learns of the bytes only when room runs out or at close(), so
 * nothing else may append to it in between.
 */
#include "daemon/reply.hpp"

#include <cstring>
#include <string>

#include "json/writer.hpp"

namespace tessivo::daemon {

namespace {

// A long text is escaped a piece at a time, each with room for its escapes:
// it takes the room of what it becomes, not six times its length.
constexpr std::size_t kEscapedPiece = 4096;

}  // namespace

// Members are initialised in declaration order, so end_ is read after room(1), which may move the
// block.
Reply::Reply(Output& out) : out_(out), p_(out.room(1)), end_(out.room_end()) { *p_++ = '{'; }

void Reply::grow(std::size_t n) {
    // Committed first, since room() returns the address just past the committed size: writing
    // would otherwise resume over the pending bytes.
    out_.commit(p_);
    p_ = out_.room(n);
    end_ = out_.room_end();
}

void Reply::put(std::string_view bytes) {
    char* p = room(bytes.size());
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    p_ = p + bytes.size();
}

void Reply::escaped(std::string_view text) {
    // A text of 10000 bytes goes as 4096, 4096 and 1808, each with room for its own worst case.
    while (text.size() > kEscapedPiece) {
        p_ = json::write_string_content(room(kEscapedPiece * json::kMaxEscapeBytes), text.substr(0, kEscapedPiece));
        text.remove_prefix(kEscapedPiece);
    }
    p_ = json::write_string_content(room(text.size() * json::kMaxEscapeBytes), text);
}

void Reply::text(std::string_view text) {
    if (text.size() <= kEscapedPiece) {
        char* p = room(text.size() * json::kMaxEscapeBytes + 3);
        *p++ = '"';
        p = json::write_string_content(p, text);
        close_text(p);
        return;
    }
    put("\"");
    escaped(text);
    put("\",");
}

void Reply::close_with(char bracket) {
    // The opening brace is always there before p_.
    if (p_[-1] == ',') {
        // Takes no new room, so closing after a member cannot throw: {"a":"b", becomes {"a":"b"}.
        p_[-1] = bracket;
    } else {
        put(std::string_view(&bracket, 1));
    }
}

void Reply::add_joined(std::string_view key, std::initializer_list<std::string_view> pieces) {
    open_member(key);
    put("\"");
    for (std::string_view piece : pieces) escaped(piece);
    put("\",");
}

void Reply::add_written(std::string_view key, std::string_view json) {
    open_member(key);
    put(json);
    put(",");
}

void Reply::open_array(std::string_view key) {
    open_member(key);
    put("[");
}

void Reply::add_element(std::string_view value) { text(value); }

void Reply::close_array() {
    close_with(']');
    put(",");
}

void Reply::close() {
    close_with('}');
    out_.commit(p_);
}

void error_reply(std::string_view message, Reply& reply) { reply.add("error", message); }

void plain_error_reply(std::string_view message, Reply& reply) { reply.add_plain("error", message); }

bool written_as_is(std::string_view text) {
    std::string written;
    json::write_string_content(text, written);
    return written == text;
}

void unknown_tool_reply(std::string_view name, Reply& reply) {
    // The pieces are escaped too, so the quotes written here reach the peer as \".
    reply.add_joined("error", {"unknown tool: \"", name, "\". Send {\"tool\":\"list\"} for options."});
}

}  // namespace tessivo::daemon
