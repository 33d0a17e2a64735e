#pragma once
#include <string_view>

#include "mcp/message.hpp"
#include "mcp/outcome.hpp"

// Requests served without a handshake, as from MCP 2026-07-28 on: each names
// its protocol version and client capabilities in params._meta, and is
// answered from what it holds alone.
namespace tessivo::mcp::stateless {

// Whether the request is one: its _meta names a protocol version, or its
// method exists only without the handshake (server/discover).
bool is_stateless(const MessageFields& message, std::string_view method);

// Its result, with resultType and the server's identity in _meta, or its error.
Outcome answer(const MessageFields& message, std::string_view method);

}  // namespace tessivo::mcp::stateless
