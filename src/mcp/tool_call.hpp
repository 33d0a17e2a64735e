#pragma once
#include <string_view>

#include "mcp/message.hpp"
#include "mcp/outcome.hpp"

namespace tessivo::mcp {

// `tools/call`: the daemon's reply for the named calculator on the arguments
// (none means {}), under the negotiated protocol version. A success views
// into a buffer the next call overwrites, so it is written before the next
// message is read.
Outcome call_tool(const MessageFields& message, std::string_view version);

}  // namespace tessivo::mcp
