// The HTTP request path of tessivo-mcp --http behind libmicrohttpd's parser:
// a head (method, path, fields) and a body, as the server hands them to the
// exchange. Input: "METHOD PATH", then "Name: value" lines, a blank line and
// the body. Whatever comes, the reply is one of the statuses the server
// gives, a 202 alone has no body, and every body is one JSON value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <algorithm>
#include <span>

#include "json/event_reader.hpp"
#include "mcp/message_sink.hpp"
#include "mcp/http/exchange.hpp"
#include "mcp/http/header_check.hpp"

namespace {

using namespace tessivo::mcp::http;

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    }
    return true;
}

// Ids are echoed as their literals, however large: a number beyond a
// double's range is still JSON.
struct NullSink {
    void begin_object() {}
    void end_object() {}
    void begin_array() {}
    void end_array() {}
    void key(std::string_view) {}
    void string(std::string_view) {}
    void number(const tessivo::json::Number&, std::string_view) {}
    void boolean(bool) {}
    void null() {}
};

bool is_one_json_value(std::string text) {
    NullSink sink;
    return !tessivo::json::read(std::span<char>(text.data(), text.size()), sink, tessivo::mcp::kMessageReadOptions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t head_end = input.find("\n\n");
    const std::string_view head_text = std::string_view(input).substr(0, head_end);
    std::string body = head_end == std::string::npos ? std::string() : input.substr(head_end + 2);

    RequestHead head;
    head.header_bytes = head_text.size();
    std::size_t line_start = 0;
    bool first = true;
    while (line_start <= head_text.size()) {
        const std::size_t line_end = std::min(head_text.find('\n', line_start), head_text.size());
        const std::string_view line = head_text.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        if (first) {
            first = false;
            const std::size_t space = line.find(' ');
            head.method = line.substr(0, space);
            head.path = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trim(line.substr(colon + 1));
        if (same_name(name, "Host")) head.host = value;
        if (same_name(name, "Origin")) head.origin = value;
        if (same_name(name, "Content-Type")) head.content_type = value;
        if (same_name(name, "Accept")) head.accept = value;
        if (same_name(name, "MCP-Protocol-Version")) head.protocol_version = value;
        if (same_name(name, "Mcp-Method")) head.mcp_method = value;
        if (same_name(name, "Mcp-Name")) {
            head.mcp_name = value;
            (void)decode_header_value(value);
        }
    }
    head.content_length = body.size();

    PeerPolicy policy;
    policy.hosts = {"mcp.example.com"};
    policy.origins = {"https://app.example.com"};
    Reply reply;
    if (const auto refusal = refuse_head(head, policy)) {
        reply = *refusal;
    } else {
        tessivo::mcp::KeptId answering;
        reply = answer_body(head, std::span<char>(body.data(), body.size()), answering);
    }

    static const std::set<unsigned> kStatuses{200, 202, 400, 403, 404, 405, 406, 413, 415, 431};
    if (!kStatuses.count(reply.status)) std::abort();
    if ((reply.status == 202) != reply.body.empty()) std::abort();
    if (!reply.body.empty() && !is_one_json_value(reply.body)) std::abort();
    return 0;
}
