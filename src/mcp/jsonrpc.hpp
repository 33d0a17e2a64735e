#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "json/value.hpp"
#include "mcp/message.hpp"

// The JSON-RPC 2.0 envelope: telling requests, notifications and junk apart,
// and writing the responses.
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
    // Written after `message`: what the request named, viewing into its text,
    // so that echoing a huge name costs no copy of it.
    std::string_view subject = {};
};

// A well-formed request or notification.
struct Call {
    Field id;  // absent for a notification
    std::string_view method;
};

// Not a valid request; `id` is the message's id when that could be read, else absent.
struct Invalid {
    Field id;
    std::string reason;
};

// A response from the peer; this server sends no requests, so it is dropped.
struct StrayResponse {};

using Message = std::variant<Call, Invalid, StrayResponse>;

Message classify(const MessageFields& message);

// Response objects without a line feed. The id is written as it was read: a
// string re-escaped, a number as its literal, anything else as null.
void write_result(const Field& id, const json::Value& result, std::string& out);
void write_error(const Field& id, const Error& error, std::string& out);

}  // namespace tessivo::mcp::jsonrpc
