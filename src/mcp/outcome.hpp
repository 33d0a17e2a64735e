#pragma once
#include <string>
#include <string_view>
#include <span>
#include <variant>

#include "json/value.hpp"
#include "mcp/jsonrpc.hpp"

namespace tessivo::mcp {

// What a method gives, for the response writer (mcp/response_writer.hpp) to
// write. Only what must be built is a tree; a tool call and the constant
// results are written from their pieces.

// A result whose bytes never change while the server runs (tools/list,
// server/discover): written once, from a tree, and the bytes kept.
struct WrittenResult {
    std::string_view json;  // the result object, in storage that lives as long as the server
};

// A calculator's success reply, as the tool result of a call.
struct ToolReply {
    // The daemon's reply object as it wrote it: compact, keys in byte order,
    // every value a text. Views into a buffer kept until the response is written.
    std::string_view reply;
    // Texts of constant storage that follow the result: `structuredContent`
    // gets them as its member "notes", and `content` a second text item with
    // them one a line. None for most results.
    std::span<const std::string_view> notes = {};
    // Whether the result is one of a request served without a handshake
    // (2026-07-28): it then carries resultType and the server's identity.
    bool stateless = false;
    // The reply's JSON as the content of a JSON text, when the calculator
    // wrote it beside the reply; else, or with notes, the writer escapes it.
    std::string_view text = {};
};

// A call that failed in a way the model can read and mend (isError: true):
// a calculator's refusal, arguments it cannot take.
struct ToolError {
    std::string text;
    bool stateless = false;
};

using Outcome = std::variant<json::Value, WrittenResult, ToolReply, ToolError, jsonrpc::Error>;

}  // namespace tessivo::mcp
