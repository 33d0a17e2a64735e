#include "daemon/reply.hpp"

#include <cstring>

#include "daemon/json/plain_bytes.hpp"
#include "daemon/json/writer.hpp"

namespace tessivo::daemon {

Reply::Reply(std::string& out) : out_(out), p_(buffer_) { *p_++ = '{'; }

Reply::~Reply() {
    if (!closed_) flush();
}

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
    if (text.size() + 2 <= kBufferSize && json::all_plain(text)) {  // the usual text: nothing to escape
        char* p = room(text.size() + 2);
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = '"';
        p_ = p;
        return;
    }
    flush();
    json::write_string(text, out_);
}

void Reply::add_written(std::string_view key, std::string_view json) {
    open_member(key);
    put(json);
}

void Reply::open_array(std::string_view key) {
    open_member(key);
    put("[");
    elements_ = 0;
}

void Reply::add_element(std::string_view value) {
    if (elements_++ != 0) put(",");
    text(value);
}

void Reply::close_array() { put("]"); }

void Reply::close() {
    put("}");
    flush();
    closed_ = true;
}

void error_reply(std::string_view message, Reply& reply) { reply.add("error", message); }

void unknown_tool_reply(std::string_view name, Reply& reply) {
    std::string message;
    message.reserve(name.size() + 48);
    message.append("unknown tool: \"").append(name).append("\". Send {\"tool\":\"list\"} for options.");
    error_reply(message, reply);
}

}  // namespace tessivo::daemon
