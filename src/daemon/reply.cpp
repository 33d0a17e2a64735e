#include "daemon/reply.hpp"

#include <cstring>

#include "json/writer.hpp"

namespace tessivo::daemon {

Reply::Reply(std::string& out) : out_(out), p_(buffer_) { *p_++ = '{'; }

void Reply::flush() {
    out_.append(buffer_, static_cast<std::size_t>(p_ - buffer_));
    p_ = buffer_;
}

void Reply::put(std::string_view bytes) {
    if (bytes.size() > kBufferSize) {
        flush();
        out_.append(bytes);
        return;
    }
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    p_ += bytes.size();
}

void Reply::text(std::string_view text) {
    // A short text, such as a model's name or a message, is escaped straight
    // into the buffer, where a longer one goes through the output: 8% of a
    // token_cost request's instructions.
    constexpr std::size_t kShortText = (kBufferSize - 3) / json::kMaxEscapeBytes;
    if (text.size() <= kShortText) {
        char* p = room(text.size() * json::kMaxEscapeBytes + 3);
        *p++ = '"';
        p = json::write_string_content(p, text);
        close_text(p);
        return;
    }
    flush();
    json::write_string(text, out_);
    put(",");
}

void Reply::close_with(char bracket) {
    // The byte before p_ may already be in out_ after a flush.
    char& last = p_ != buffer_ ? p_[-1] : out_.back();
    if (last == ',') {
        last = bracket;
    } else {
        put(std::string_view(&bracket, 1));
    }
}

void Reply::add_joined(std::string_view key, std::initializer_list<std::string_view> pieces) {
    open_member(key);
    flush();
    out_.push_back('"');
    for (std::string_view piece : pieces) json::write_string_content(piece, out_);
    out_.append("\",");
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
    flush();
}

void error_reply(std::string_view message, Reply& reply) { reply.add("error", message); }

void unknown_tool_reply(std::string_view name, Reply& reply) {
    reply.add_joined("error", {"unknown tool: \"", name, "\". Send {\"tool\":\"list\"} for options."});
}

}  // namespace tessivo::daemon
