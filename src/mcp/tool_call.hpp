#pragma once
#include <string>
#include <string_view>

#include "json/value.hpp"
#include "mcp/message.hpp"
#include "mcp/outcome.hpp"

namespace tessivo::mcp {

// `tools/call`: the daemon's reply for the named calculator on the arguments
// (none means {}), under the negotiated protocol version.
Outcome call_tool(const MessageFields& message, std::string_view version);

// The tool result for a calculator's reply object.
json::Object tool_result(json::Object reply);

// A failed call whose text tells the model what went wrong.
json::Object tool_error(std::string text);

}  // namespace tessivo::mcp
