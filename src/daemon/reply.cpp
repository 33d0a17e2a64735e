#include "daemon/reply.hpp"

#include <algorithm>
#include <cstring>

#include "calc/formats.hpp"
#include "daemon/json/plain_bytes.hpp"
#include "daemon/json/writer.hpp"

namespace tessivo::daemon {

namespace {

// Enough for the usual reply at once.
constexpr std::size_t kFirstRoom = 512;

}  // namespace

Reply::Reply(std::string& out) : out_(out), p_(nullptr), end_(nullptr) {
    const std::size_t used = out_.size();
    out_.resize(used + kFirstRoom);
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
    *p_++ = '{';
}

Reply::~Reply() {
    if (p_ != nullptr) out_.resize(static_cast<std::size_t>(p_ - out_.data()));
}

void Reply::grow(std::size_t n) {
    const auto used = static_cast<std::size_t>(p_ - out_.data());
    out_.resize(used + std::max(n, out_.size() - used) + kFirstRoom);
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

void Reply::put(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    p_ += bytes.size();
}

// Keys are the handlers' own plain names: nothing in them to escape.
void Reply::open_member(std::string_view key) {
    char* p = room(key.size() + 4);
    if (members_++ != 0) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    *p++ = '"';
    *p++ = ':';
    p_ = p;
}

void Reply::text(std::string_view text) {
    if (json::all_plain(text)) {  // the usual text: nothing to escape
        char* p = room(text.size() + 2);
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = '"';
        p_ = p;
        return;
    }
    std::string escaped;
    json::write_string(text, escaped);
    put(escaped);
}

char* Reply::open_text(std::string_view key, std::size_t bound) {
    open_member(key);
    char* p = room(bound + 2);
    *p = '"';
    return p + 1;
}

void Reply::add(std::string_view key, std::string_view value) {
    open_member(key);
    text(value);
}

void Reply::add_num(std::string_view key, double value) {
    p_ = fmt_num_to(open_text(key, kMaxFormatted), value);
    *p_++ = '"';
}

void Reply::add_eng(std::string_view key, double value, std::string_view unit) {
    p_ = fmt_eng_to(open_text(key, kMaxFormatted + unit.size()), value, unit);
    *p_++ = '"';
}

void Reply::add_money(std::string_view key, double value) {
    p_ = fmt_money_to(open_text(key, kMaxFormatted), value);
    *p_++ = '"';
}

void Reply::add_pct(std::string_view key, double value) {
    p_ = fmt_pct_to(open_text(key, kMaxFormatted), value);
    *p_++ = '"';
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
    out_.resize(static_cast<std::size_t>(p_ - out_.data()));
    p_ = end_ = nullptr;
}

void error_reply(std::string_view message, Reply& reply) { reply.add("error", message); }

void unknown_tool_reply(std::string_view name, Reply& reply) {
    std::string message;
    message.reserve(name.size() + 48);
    message.append("unknown tool: \"").append(name).append("\". Send {\"tool\":\"list\"} for options.");
    error_reply(message, reply);
}

}  // namespace tessivo::daemon
