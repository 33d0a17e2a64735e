#include "mcp/session.hpp"

#include <string>
#include <utility>

#include "mcp/protocol_version.hpp"
#include "mcp/tool_call.hpp"
#include "mcp/tool_list.hpp"

namespace tessivo::mcp {

namespace {

constexpr std::string_view kServerName = "tessivo";
constexpr std::string_view kServerVersion = "2.1.0";

jsonrpc::Error error(int code, std::string message) { return {code, std::move(message)}; }

json::Object initialize_result(std::string_view version) {
    json::Object capabilities;
    capabilities.set("tools", json::Value(json::Object{}));
    json::Object server_info;
    server_info.set("name", json::Value(kServerName));
    server_info.set("version", json::Value(kServerVersion));
    json::Object result;
    result.set("protocolVersion", json::Value(version));
    result.set("capabilities", json::Value(std::move(capabilities)));
    result.set("serverInfo", json::Value(std::move(server_info)));
    return result;
}

}  // namespace

std::optional<json::Object> Session::handle(const json::Value& message) {
    jsonrpc::Message classified = jsonrpc::classify(message);
    if (auto* invalid = std::get_if<jsonrpc::Invalid>(&classified)) {
        return jsonrpc::error_response(invalid->id,
                                       error(jsonrpc::kInvalidRequest, "Invalid Request: " + invalid->reason));
    }
    if (std::holds_alternative<jsonrpc::StrayResponse>(classified)) return std::nullopt;

    const auto& call = std::get<jsonrpc::Call>(classified);
    // Notifications get no answer, and none of them changes what this server
    // does: notifications/initialized only confirms what initialize settled,
    // and a cancelled request was answered before the next line was read.
    if (call.id == nullptr) return std::nullopt;
    Outcome outcome = dispatch(call);
    if (auto* failure = std::get_if<jsonrpc::Error>(&outcome)) return jsonrpc::error_response(*call.id, *failure);
    return jsonrpc::result_response(*call.id, std::move(std::get<json::Value>(outcome)));
}

Outcome Session::dispatch(const jsonrpc::Call& call) {
    const std::string_view method = call.method;
    if (!initialized() && method != "initialize" && method != "ping") {
        return error(jsonrpc::kNotInitialized, "Server not initialized: send initialize first");
    }
    const bool known = method == "initialize" || method == "ping" || method == "tools/list" || method == "tools/call";
    if (!known) return error(jsonrpc::kMethodNotFound, "Method not found: " + std::string(method));

    const json::Object* params = call.params != nullptr ? call.params->as_object() : nullptr;
    if (call.params != nullptr && params == nullptr) {
        return error(jsonrpc::kInvalidParams, "Invalid params: params must be an object");
    }

    if (method == "initialize") return initialize(params);
    if (method == "ping") return json::Value(json::Object{});
    if (method == "tools/list") {
        // One page holds every tool, so no cursor was ever handed out.
        if (params != nullptr && params->find("cursor") != nullptr) {
            return error(jsonrpc::kInvalidParams, "Invalid params: unknown cursor");
        }
        return json::Value(tools_list_result());
    }
    return call_tool(params);
}

Outcome Session::initialize(const json::Object* params) {
    if (initialized()) return error(jsonrpc::kInvalidRequest, "Invalid Request: initialize was already answered");
    const json::Value* requested = params != nullptr ? params->find("protocolVersion") : nullptr;
    if (requested == nullptr || requested->as_string() == nullptr) {
        return error(jsonrpc::kInvalidParams, "Invalid params: protocolVersion must be a string");
    }
    protocol_version_ = negotiate_version(*requested->as_string());
    return json::Value(initialize_result(protocol_version_));
}

}  // namespace tessivo::mcp
