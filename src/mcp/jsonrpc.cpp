#include "mcp/jsonrpc.hpp"

#include <cstdint>
#include <utility>

namespace tessivo::mcp::jsonrpc {

namespace {

bool is_valid_id(const json::Value& id) { return id.as_string() != nullptr || id.is_number(); }

json::Object envelope(const json::Value& id) {
    json::Object response;
    response.set("jsonrpc", json::Value("2.0"));
    response.set("id", id);
    return response;
}

}  // namespace

Message classify(const json::Value& message) {
    if (message.as_array() != nullptr) return Invalid{nullptr, "batches are not supported"};
    const json::Object* object = message.as_object();
    if (object == nullptr) return Invalid{nullptr, "a message must be a JSON object"};

    const json::Value* id = object->find("id");
    if (id != nullptr && !is_valid_id(*id)) return Invalid{nullptr, "id must be a string or a number"};
    json::Value reply_id = id != nullptr ? *id : json::Value(nullptr);

    const json::Value* version = object->find("jsonrpc");
    if (version == nullptr || version->as_string() == nullptr || *version->as_string() != "2.0") {
        return Invalid{std::move(reply_id), "jsonrpc must be \"2.0\""};
    }

    const json::Value* method = object->find("method");
    if (method == nullptr && id != nullptr && (object->find("result") != nullptr || object->find("error") != nullptr)) {
        return StrayResponse{};
    }
    if (method == nullptr || method->as_string() == nullptr) {
        return Invalid{std::move(reply_id), "method must be a string"};
    }

    const json::Value* params = object->find("params");
    if (params != nullptr && params->as_object() == nullptr && params->as_array() == nullptr) {
        return Invalid{std::move(reply_id), "params must be an object"};
    }
    return Call{id, *method->as_string(), params};
}

json::Object result_response(const json::Value& id, json::Value result) {
    json::Object response = envelope(id);
    response.set("result", std::move(result));
    return response;
}

json::Object error_response(const json::Value& id, const Error& error) {
    json::Object body;
    body.set("code", json::Value(static_cast<std::int64_t>(error.code)));
    body.set("message", json::Value(error.message));
    json::Object response = envelope(id);
    response.set("error", json::Value(std::move(body)));
    return response;
}

}  // namespace tessivo::mcp::jsonrpc
