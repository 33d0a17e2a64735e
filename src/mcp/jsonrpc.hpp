#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "daemon/json/value.hpp"

// The JSON-RPC 2.0 envelope: telling requests, notifications and junk apart,
// and building the response objects.
namespace tessivo::mcp::jsonrpc {

namespace json = tessivo::json;

enum ErrorCode : int {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    // From the range JSON-RPC leaves to servers: a request before `initialize`.
    kNotInitialized = -32002,
};

struct Error {
    int code;
    std::string message;
};

// A well-formed request or notification. The pointers refer into the message,
// which must outlive this.
struct Call {
    const json::Value* id;      // nullptr for a notification
    std::string_view method;
    const json::Value* params;  // nullptr when absent
};

// Not a valid request; `id` is the message's id when that could be read, else null.
struct Invalid {
    json::Value id;
    std::string reason;
};

// A response from the peer; this server sends no requests, so it is dropped.
struct StrayResponse {};

using Message = std::variant<Call, Invalid, StrayResponse>;

Message classify(const json::Value& message);

json::Object result_response(const json::Value& id, json::Value result);
json::Object error_response(const json::Value& id, const Error& error);

}  // namespace tessivo::mcp::jsonrpc
