#include "mcp/stateless.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "mcp/constant_results.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/resources.hpp"
#include "mcp/server_identity.hpp"
#include "mcp/tool_call.hpp"

namespace tessivo::mcp::stateless {

namespace {

using Kind = Field::Kind;

// Nothing this server lists changes while it runs, nor from one client to
// the next (Caching: a list that is the same for every user is "public").
// A day is as long as the official client keeps anything.
constexpr std::uint64_t kCacheMs = 24 * 60 * 60 * 1000;

jsonrpc::Error invalid_params(std::string message) { return {jsonrpc::kInvalidParams, std::move(message)}; }

// What a method gives before it is marked as a complete result.
Outcome method_outcome(const MessageFields& message, std::string_view method, std::string_view version) {
    if (method == "server/discover") return WrittenResult{discover_json()};
    if (method == "tools/list") {
        // One page holds every tool, so no cursor was ever handed out.
        if (message.cursor.present()) return invalid_params("Invalid params: unknown cursor");
        return WrittenResult{tools_list_json(version)};
    }
    if (method == "tools/call") return call_tool(message, version);
    if (resources::is_resource_method(method)) return resources::answer(message, method, true);
    // initialize, ping and logging/setLevel among them: 2026-07-28 removed them.
    return jsonrpc::Error{jsonrpc::kMethodNotFound, "Method not found: ", method};
}

// Marks a result complete; the kept bytes of a constant one already are.
void complete(Outcome& outcome) {
    if (auto* result = std::get_if<json::Value>(&outcome)) {
        mark_complete(std::get<json::Object>(result->data));
    } else if (auto* reply = std::get_if<ToolReply>(&outcome)) {
        reply->stateless = true;
    } else if (auto* error = std::get_if<ToolError>(&outcome)) {
        error->stateless = true;
    }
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
    complete(outcome);
    return outcome;
}

void mark_complete(json::Object& result) {
    result.set("resultType", json::Value("complete"));
    result.set("_meta", json::Value(result_meta()));
}

json::Object result_meta(bool with_icons) {
    json::Object meta;
    meta.set("io.modelcontextprotocol/serverInfo",
             json::Value(server_info(kStatelessProtocolVersions.front(), with_icons)));
    return meta;
}

void mark_cacheable(json::Object& result) {
    result.set("ttlMs", json::Value(kCacheMs));
    result.set("cacheScope", json::Value("public"));
}

json::Object discover_result() {
    json::Array versions;
    for (std::string_view version : kStatelessProtocolVersions) versions.emplace_back(version);
    json::Object capabilities;
    capabilities.set("tools", json::Value(json::Object{}));
    resources::add_capabilities(capabilities);
    json::Object result;
    result.set("supportedVersions", json::Value(std::move(versions)));
    result.set("capabilities", json::Value(std::move(capabilities)));
    result.set("instructions", json::Value(instructions()));
    mark_cacheable(result);
    return result;
}

}  // namespace tessivo::mcp::stateless
