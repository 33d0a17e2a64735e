#pragma once
#include <optional>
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
    // What the revisions before 2026-07-28 answer a read of an unknown resource.
    kResourceNotFound = -32002,
    // UnsupportedProtocolVersionError (2026-07-28, Versioning).
    kUnsupportedProtocolVersion = -32022,
};

struct Error {
    int code;
    std::string message;
    // Written after `message`: what the request named, viewing into its text,
    // so that echoing a huge name costs no copy of it.
    std::string_view subject = {};
    // For kUnsupportedProtocolVersion: the version requested, viewing into
    // the text, written in `data` beside the versions served without a
    // handshake.
    std::optional<std::string_view> requested_version = {};
    // For a resource not found: its uri, viewing into the text, written in `data`.
    std::optional<std::string_view> resource_uri = {};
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

// A response from the peer (`result` or `error`, no `method`): this server
// sends no requests, and JSON-RPC answers no response, so it is dropped.
struct StrayResponse {};

using Message = std::variant<Call, Invalid, StrayResponse>;

Message classify(const MessageFields& message);

// Response objects without a line feed. The id is written as it was read: a
// string re-escaped, a number as its literal. An id that could not be read
// is left out, as MCP's schema has it (its RequestId is never null).
void write_result(const Field& id, const json::Value& result, std::string& out);
void write_error(const Field& id, const Error& error, std::string& out);

}  // namespace tessivo::mcp::jsonrpc
