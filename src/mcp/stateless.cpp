#include "mcp/stateless.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "mcp/protocol_version.hpp"
#include "mcp/server_identity.hpp"
#include "mcp/tool_call.hpp"
#include "mcp/tool_list.hpp"

namespace tessivo::mcp::stateless {

namespace {

using Kind = Field::Kind;

// Nothing this server lists changes while it runs, nor from one client to
// the next (Caching: a list that is the same for every user is "public").
// A day is as long as the official client keeps anything.
constexpr std::uint64_t kCacheMs = 24 * 60 * 60 * 1000;

jsonrpc::Error invalid_params(std::string message) { return {jsonrpc::kInvalidParams, std::move(message)}; }

void mark_cacheable(json::Object& result) {
    result.set("ttlMs", json::Value(kCacheMs));
    result.set("cacheScope", json::Value("public"));
}

json::Object discover_result() {
    json::Array versions;
    for (std::string_view version : kStatelessProtocolVersions) versions.emplace_back(version);
    json::Object capabilities;
    capabilities.set("tools", json::Value(json::Object{}));
    json::Object result;
    result.set("supportedVersions", json::Value(std::move(versions)));
    result.set("capabilities", json::Value(std::move(capabilities)));
    result.set("instructions", json::Value(kInstructions));
    mark_cacheable(result);
    return result;
}

// What a method gives before it is marked as a complete result.
Outcome method_outcome(const MessageFields& message, std::string_view method, std::string_view version) {
    if (method == "server/discover") return json::Value(discover_result());
    if (method == "tools/list") {
        // One page holds every tool, so no cursor was ever handed out.
        if (message.cursor.present()) return invalid_params("Invalid params: unknown cursor");
        json::Object result = tools_list_result();
        mark_cacheable(result);
        return json::Value(std::move(result));
    }
    if (method == "tools/call") return call_tool(message, version);
    // initialize, ping and logging/setLevel among them: 2026-07-28 removed them.
    return jsonrpc::Error{jsonrpc::kMethodNotFound, "Method not found: ", method};
}

}  // namespace

bool is_stateless(const MessageFields& message, std::string_view method) {
    return message.meta_protocol_version.present() || method == "server/discover";
}

Outcome answer(const MessageFields& message, std::string_view method) {
    // Basic, "_meta": a request without a required key is malformed (-32602).
    if (!message.params.is(Kind::Object)) {
        return invalid_params("Invalid params: params must be an object holding _meta");
    }
    const Field& version = message.meta_protocol_version;
    if (!version.present()) return invalid_params("Invalid params: _meta needs io.modelcontextprotocol/protocolVersion");
    if (!version.is(Kind::String)) {
        return invalid_params("Invalid params: io.modelcontextprotocol/protocolVersion must be a string");
    }
    if (!is_stateless_version(version.text)) {
        return jsonrpc::Error{jsonrpc::kUnsupportedProtocolVersion, "Unsupported protocol version", {}, version.text};
    }
    const Field& capabilities = message.meta_client_capabilities;
    if (!capabilities.present()) {
        return invalid_params("Invalid params: _meta needs io.modelcontextprotocol/clientCapabilities");
    }
    if (!capabilities.is(Kind::Object)) {
        return invalid_params("Invalid params: io.modelcontextprotocol/clientCapabilities must be an object");
    }

    Outcome outcome = method_outcome(message, method, version.text);
    if (auto* result = std::get_if<json::Value>(&outcome)) {
        json::Object& object = std::get<json::Object>(result->data);
        object.set("resultType", json::Value("complete"));
        json::Object meta;
        meta.set("io.modelcontextprotocol/serverInfo", json::Value(server_info()));
        object.set("_meta", json::Value(std::move(meta)));
    }
    return outcome;
}

}  // namespace tessivo::mcp::stateless
