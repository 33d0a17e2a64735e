#include "mcp/session.hpp"

#include <cstddef>
#include <new>
#include <string>
#include <utility>

#include "json/event_reader.hpp"
#include "mcp/constant_results.hpp"
#include "mcp/message_sink.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/resources.hpp"
#include "mcp/server_identity.hpp"
#include "mcp/stateless.hpp"
#include "mcp/response_writer.hpp"
#include "mcp/tool_call.hpp"

namespace tessivo::mcp {

namespace {

using Kind = Field::Kind;

// The most messages a batch may hold: each gets its response, so their
// number bounds what one line can make the server write beyond its own bytes.
constexpr std::size_t kMaxBatchMessages = 256;
// Room for one response besides what it echoes of its request: the tools/list
// result, the longest, is under 6 KiB; a longer one only grows the buffer.
constexpr std::size_t kResponseRoom = 8 * 1024;
// A message longer than this gets its room for responses made at once.
constexpr std::size_t kLongMessage = 1024 * 1024;

jsonrpc::Error error(int code, std::string message, std::string_view subject = {}) {
    return {code, std::move(message), subject};
}

void write_invalid_request(std::string_view reason, std::string& out) {
    jsonrpc::write_error({}, error(jsonrpc::kInvalidRequest, "Invalid Request: " + std::string(reason)), out);
    out += '\n';
}

json::Object initialize_result(std::string_view version) {
    json::Object capabilities;
    capabilities.set("tools", json::Value(json::Object{}));
    resources::add_capabilities(capabilities);
    json::Object result;
    result.set("protocolVersion", json::Value(version));
    result.set("capabilities", json::Value(std::move(capabilities)));
    result.set("serverInfo", json::Value(server_info(version)));
    result.set("instructions", json::Value(instructions()));
    return result;
}

}  // namespace

void Session::answer(std::span<char> text, std::string& out) { answer_into(text, out, nullptr); }

void Session::answer(std::span<char> text, daemon::GatheredOutput& out) { answer_into(text, out.text, &out); }

void Session::answer_into(std::span<char> text, std::string& out, daemon::GatheredOutput* gathered) {
    // An initialize whose response is lost to a failed allocation has not
    // happened: the client, told so, may send it again.
    const std::string_view version_before = protocol_version_;
    answering_id_ = {};
    try {
        answer_message(text, out, gathered);
    } catch (const std::bad_alloc&) {
        // Kept in room of its own while the text still holds the id.
        answering_.keep(answering_id_);
        protocol_version_ = version_before;
        throw;
    }
}

void Session::answer_message(std::span<char> text, std::string& out, daemon::GatheredOutput* gathered) {
    // Responses echo no more of a message than its own bytes (ids, method
    // and tool names), plus what a bounded batch adds: room made once keeps
    // a huge answer from being copied as it grows, and room not written
    // takes no memory.
    if (text.size() > kLongMessage) out.reserve(out.size() + text.size() + kMaxBatchMessages * kResponseRoom);

    // A batch's responses are written as its elements are read, and taken
    // back should the text turn out not to be JSON or the batch too long.
    // No element can change the session: initialize is refused inside a batch.
    const std::size_t start = out.size();
    std::size_t elements = 0;
    std::size_t responses = 0;
    MessageSink::ElementHandler on_element;
    if (has_batches(protocol_version_)) {
        on_element = [&](const MessageFields& element) {
            if (++elements > kMaxBatchMessages) return out.resize(start);
            const std::size_t before = out.size();
            out += (responses == 0 ? '[' : ',');
            // A batch's responses are copied: they may be taken back.
            if (respond(element, true, out, nullptr)) {
                ++responses;
            } else {
                out.resize(before);
            }
        };
    }
    MessageSink sink(fields_, text.data() + text.size(), std::move(on_element), &meta_);
    if (const auto failure = json::read(text, sink, kMessageReadOptions)) {
        out.resize(start);
        jsonrpc::write_error({}, error(jsonrpc::kParseError, "Parse error: " + failure->describe()), out);
        out += '\n';
        return;
    }

    if (!sink.is_batch()) {
        if (respond(sink.message(), false, out, gathered)) out += '\n';
    } else if (!has_batches(protocol_version_)) {
        write_invalid_request("batches are not supported", out);
    } else if (sink.batch_size() == 0) {
        // JSON-RPC 2.0, section 6: an empty array gets one response, not an array.
        write_invalid_request("a batch must hold at least one message", out);
    } else if (sink.batch_size() > kMaxBatchMessages) {
        write_invalid_request("a batch may hold at most " + std::to_string(kMaxBatchMessages) + " messages", out);
    } else if (responses > 0) {
        // A batch of notifications only gets nothing at all.
        out += "]\n";
    }
}

bool Session::respond(const MessageFields& message, bool in_batch, std::string& out,
                      daemon::GatheredOutput* gathered) {
    jsonrpc::Message classified = jsonrpc::classify(message);
    // An id of another kind is no id: KeptId leaves it out.
    if (!in_batch) answering_id_ = message.id;
    if (auto* invalid = std::get_if<jsonrpc::Invalid>(&classified)) {
        jsonrpc::write_error(invalid->id, error(jsonrpc::kInvalidRequest, "Invalid Request: " + invalid->reason), out);
        return true;
    }
    if (std::holds_alternative<jsonrpc::StrayResponse>(classified)) return false;

    const auto& call = std::get<jsonrpc::Call>(classified);
    // Notifications get no answer, and none of them changes what this server
    // does: notifications/initialized only confirms what initialize settled,
    // and a cancelled request was answered before the next line was read.
    if (!call.id.present()) return false;
    write_response(call.id, dispatch(message, call.method, in_batch), out, gathered);
    return true;
}

// Each request's own _meta tells its era: one that names a protocol version
// is served without the handshake whatever came before it, and leaves the
// session as it was (Versioning, "Backward Compatibility": a dual-era server
// may serve both eras in one process).
Outcome Session::dispatch(const MessageFields& message, std::string_view method, bool in_batch) {
    if (stateless::is_stateless(message, method)) {
        if (in_batch && message.meta_protocol_version.present()) {
            return error(jsonrpc::kInvalidRequest,
                         "Invalid Request: a request naming its protocol version in _meta must not be part of a batch");
        }
        return stateless::answer(message, method);
    }
    if (in_batch && method == "initialize") {
        return error(jsonrpc::kInvalidRequest, "Invalid Request: initialize must not be part of a batch");
    }
    const bool known = method == "initialize" || method == "ping" || method == "tools/list" || method == "tools/call" ||
                       resources::is_resource_method(method);
    if (!known) return error(jsonrpc::kMethodNotFound, "Method not found: ", method);
    // Before initialize such a request is one of either era gone wrong: -32602
    // is what 2026-07-28 answers a request without a version (Basic, "_meta"),
    // and the message names the way into both eras.
    if (!initialized() && method != "initialize" && method != "ping") {
        return error(jsonrpc::kInvalidParams,
                     "Invalid params: name io.modelcontextprotocol/protocolVersion in _meta, or send initialize first");
    }

    if (message.params.present() && !message.params.is(Kind::Object)) {
        return error(jsonrpc::kInvalidParams, "Invalid params: params must be an object");
    }

    if (method == "initialize") return initialize(message);
    if (method == "ping") return json::Value(json::Object{});
    if (method == "tools/list") {
        // One page holds every tool, so no cursor was ever handed out.
        if (message.cursor.present()) return error(jsonrpc::kInvalidParams, "Invalid params: unknown cursor");
        return WrittenResult{tools_list()};
    }
    if (resources::is_resource_method(method)) return resources::answer(message, method, false);
    return call_tool(message, protocol_version_);
}

Outcome Session::initialize(const MessageFields& message) {
    if (initialized() && !reopens_) {
        return error(jsonrpc::kInvalidRequest, "Invalid Request: initialize was already answered");
    }
    if (!message.protocol_version.is(Kind::String)) {
        return error(jsonrpc::kInvalidParams, "Invalid params: protocolVersion must be a string");
    }
    protocol_version_ = negotiate_version(message.protocol_version.text);
    return json::Value(initialize_result(protocol_version_));
}

std::string_view Session::tools_list() {
    // The session's version views storage that outlives it, so the same view is the same version.
    const bool same_version = tools_list_version_.data() == protocol_version_.data() &&
                              tools_list_version_.size() == protocol_version_.size();
    if (tools_list_.empty() || !same_version) {
        tools_list_ = tools_list_json(protocol_version_);
        tools_list_version_ = protocol_version_;
    }
    return tools_list_;
}

}  // namespace tessivo::mcp
