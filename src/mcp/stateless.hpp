#pragma once
#include <string_view>

#include "json/value.hpp"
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

// The members every complete result gets: resultType and, in _meta, the
// server's identity (result_meta), with its icons.
void mark_complete(json::Object& result);
json::Object result_meta(bool with_icons = true);
// The members of a result that is the same for every client while the server runs.
void mark_cacheable(json::Object& result);

// The server/discover result before it is marked complete.
json::Object discover_result();

}  // namespace tessivo::mcp::stateless
