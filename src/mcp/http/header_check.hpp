#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "mcp/http/exchange.hpp"
#include "mcp/message.hpp"

// The request metadata headers against the message they travel with: under
// 2026-07-28 MCP-Protocol-Version, Mcp-Method and Mcp-Name mirror the body,
// so that a proxy routing on them routes what the server runs; under the
// older revisions MCP-Protocol-Version alone tells the session's revision.
namespace tessivo::mcp::http {

// HeaderMismatch (2026-07-28, Streamable HTTP, "Server Validation").
inline constexpr int kHeaderMismatch = -32020;

struct HeaderVerdict {
    // Why the request is refused with 400, and the JSON-RPC code saying so.
    std::optional<std::string> mismatch;
    int code = kHeaderMismatch;
    // The revision a session would have been opened at (empty: none).
    std::string_view session_version;
    // Whether the request is of the era without a handshake.
    bool modern = false;
    // Whether it lacks what its _meta must name: its error, whatever the
    // answer says it is, then comes with 400 (2026-07-28, Basic, "_meta").
    bool meta_incomplete = false;
};

HeaderVerdict check_headers(const RequestHead& head, const MessageFields& message);

// The value of Mcp-Name or Mcp-Param-*: as it stands, or decoded from its
// =?base64?...?= form; nothing when that form does not decode.
std::optional<std::string> decode_header_value(std::string_view value);

}  // namespace tessivo::mcp::http
