#pragma once
#include <span>
#include <string>
#include <string_view>

#include "mcp/kept_id.hpp"

// Messages from a transport that keeps no sessions (Streamable HTTP): each is
// answered by the code that answers a stdio session, so that the same message
// gets the same bytes over either transport.
namespace tessivo::mcp {

// Appends the answer to one message text, trimmed and not blank, as a session
// would give it that `initialize` opened at `version` (the request's
// MCP-Protocol-Version header) or, for a version with no handshake or none at
// all, one not yet opened. `initialize` itself is answered as at a session's
// start. Throws std::bad_alloc, as Session::answer does, after setting
// `answering` to the id the response saying so carries (Session::take_answering).
void answer_without_session(std::span<char> text, std::string_view version, std::string& out, KeptId& answering);

}  // namespace tessivo::mcp
