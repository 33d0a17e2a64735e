#include "mcp/http/exchange.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "calc/unicode_space.hpp"
#include "daemon/utf8.hpp"
#include "json/event_reader.hpp"
#include "mcp/http/header_check.hpp"
#include "mcp/http/limits.hpp"
#include "mcp/jsonrpc.hpp"
#include "mcp/message_sink.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/sessionless.hpp"

namespace tessivo::mcp::http {

namespace {

using Kind = Field::Kind;

Reply error_reply(unsigned status, const Field& id, int code, std::string message) {
    Reply reply;
    reply.status = status;
    jsonrpc::write_error(id, {code, std::move(message)}, reply.body);
    return reply;
}

Reply refusal(unsigned status, std::string message) {
    return error_reply(status, {}, jsonrpc::kInvalidRequest, std::move(message));
}

// Whether a media type is `wanted`, parameters (such as charset) aside.
bool is_media_type(std::string_view value, std::string_view wanted) {
    const std::string_view type = trim_unicode_space(value.substr(0, value.find(';')));
    if (type.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        const char c = type[i] >= 'A' && type[i] <= 'Z' ? static_cast<char>(type[i] - 'A' + 'a') : type[i];
        if (c != wanted[i]) return false;
    }
    return true;
}

// Whether an Accept header admits a JSON reply: application/json, or a
// range holding it (RFC 9110, section 12.5.1). A range given weight 0 is
// still counted as admitted: that refinement no MCP client uses.
bool accepts_json(std::string_view accept) {
    std::size_t start = 0;
    while (start <= accept.size()) {
        const std::size_t comma = std::min(accept.find(',', start), accept.size());
        const std::string_view range = accept.substr(start, comma - start);
        if (is_media_type(range, "application/json") || is_media_type(range, "application/*") ||
            is_media_type(range, "*/*")) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

// The JSON-RPC error code of a response, if it is an error response: read
// by the one grammar from a copy, since reading decodes in place.
class ErrorCodeSink {
public:
    void begin_object() { ++depth_; }
    void end_object() { --depth_; }
    void begin_array() { ++depth_; }
    void end_array() { --depth_; }
    void key(std::string_view key) {
        if (depth_ == 1) in_error_ = key == "error";
        next_is_code_ = in_error_ && depth_ == 2 && key == "code";
    }
    void string(std::string_view) { next_is_code_ = false; }
    void number(const json::Number&, std::string_view literal) {
        if (next_is_code_) code_ = std::string(literal);
        next_is_code_ = false;
    }
    void boolean(bool) { next_is_code_ = false; }
    void null() { next_is_code_ = false; }
    const std::string& code() const { return code_; }

private:
    std::size_t depth_ = 0;
    bool in_error_ = false;
    bool next_is_code_ = false;
    std::string code_;
};

std::string error_code_of(const std::string& response) {
    // Most responses are results: only one with an error member is read.
    if (response.empty() || response.front() != '{' || response.find("\"error\"") == std::string::npos) return {};
    std::string copy = response;
    ErrorCodeSink sink;
    if (json::read(std::span<char>(copy.data(), copy.size()), sink)) return {};
    return sink.code();
}

// The status of a response: the transport page's for the errors it names,
// 200 for every other response, whose error a client reads from the body.
unsigned status_of(const std::string& response, bool modern) {
    const std::string code = error_code_of(response);
    if (code == "-32700" || code == "-32600" || code == std::to_string(kHeaderMismatch) ||
        code == std::to_string(jsonrpc::kUnsupportedProtocolVersion)) {
        return 400;
    }
    if (code == std::to_string(jsonrpc::kMethodNotFound) && modern) return 404;
    return 200;
}

}  // namespace

std::optional<Reply> refuse_head(const RequestHead& head, const PeerPolicy& policy) {
    if (head.header_bytes > kMaxHeaderBytes) {
        return refusal(431, "Request Header Fields Too Large: the limit is " + std::to_string(kMaxHeaderBytes) +
                                " bytes");
    }
    if (head.path != kEndpoint) return refusal(404, "Not Found: the MCP endpoint is " + std::string(kEndpoint));
    // Before anything else about the request: a page that rebinds a name to
    // this machine learns nothing from what else would be refused.
    if (!head.host) return refusal(400, "Bad Request: the Host header is missing");
    if (!host_allowed(*head.host, policy)) {
        return refusal(403, "Forbidden: Host " + std::string(*head.host) + " is not served here");
    }
    if (head.origin && !origin_allowed(*head.origin, policy)) {
        return refusal(403, "Forbidden: Origin " + std::string(*head.origin) + " is not allowed");
    }
    if (head.method != "POST") {
        Reply reply = refusal(405, "Method Not Allowed: the MCP endpoint takes POST only");
        reply.allow_post = true;
        return reply;
    }
    if (head.content_length && *head.content_length > kMaxBodyBytes) return body_too_large();
    if (!head.content_type || !is_media_type(*head.content_type, "application/json")) {
        return refusal(415, "Unsupported Media Type: the body must be application/json");
    }
    if (head.accept && !accepts_json(*head.accept)) {
        return refusal(406, "Not Acceptable: the reply is application/json");
    }
    return std::nullopt;
}

Reply body_too_large() {
    return refusal(413, "Content Too Large: the limit is " + std::to_string(kMaxBodyBytes) + " bytes");
}

Reply answer_body(const RequestHead& head, std::span<char> body, KeptId& answering) {
    const std::string_view whole(body.data(), body.size());
    if (!daemon::is_valid_utf8(whole)) {
        return error_reply(400, {}, jsonrpc::kParseError, "Parse error: the body is not valid UTF-8");
    }
    const std::string_view text = trim_unicode_space(whole);
    if (text.empty()) return error_reply(400, {}, jsonrpc::kParseError, "Parse error: the body is empty");
    const std::span<char> message = body.subspan(static_cast<std::size_t>(text.data() - body.data()), text.size());

    // What the headers claim is checked against a copy read first: the
    // answering code reads the body itself, in place.
    std::string copy(text);
    MessageFields read_fields;
    MessageSink sink(read_fields, copy.data() + copy.size(), {});
    const bool readable = !json::read(std::span<char>(copy.data(), copy.size()), sink, kMessageReadOptions);
    // A batch (2025-03-26 only) or a text that is no JSON is no request to
    // match the headers against, and has no id to answer with.
    const MessageFields none;
    const MessageFields& fields = readable && !sink.is_batch() ? sink.message() : none;
    const HeaderVerdict verdict = check_headers(head, fields);
    if (verdict.mismatch) return error_reply(400, fields.id, verdict.code, std::move(*verdict.mismatch));

    Reply reply;
    answer_without_session(message, verdict.session_version, reply.body, answering);
    if (reply.body.empty()) {
        reply.status = 202;  // a notification or a response: accepted, nothing to say
        return reply;
    }
    if (reply.body.back() == '\n') reply.body.pop_back();
    reply.status = status_of(reply.body, verdict.modern);
    if (verdict.meta_incomplete && reply.status == 200 && !error_code_of(reply.body).empty()) reply.status = 400;
    return reply;
}

std::string_view out_of_memory_body(const KeptId& answering, OutOfMemoryRoom& room) {
    constexpr std::string_view kHead =
        R"({"error":{"code":-32603,"message":"Internal error: out of memory while serving this message"},)";
    constexpr std::string_view kId = "\"id\":";
    constexpr std::string_view kTail = "\"jsonrpc\":\"2.0\"}";
    static_assert(kHead.size() + kId.size() + KeptId::kMaxBytes + 1 + kTail.size() <= OutOfMemoryRoom{}.size());
    char* end = std::copy(kHead.begin(), kHead.end(), room.data());
    if (!answering.empty()) {
        end = std::copy(kId.begin(), kId.end(), end);
        const std::string_view id = answering.json();
        end = std::copy(id.begin(), id.end(), end);
        *end++ = ',';
    }
    end = std::copy(kTail.begin(), kTail.end(), end);
    return {room.data(), static_cast<std::size_t>(end - room.data())};
}

}  // namespace tessivo::mcp::http
