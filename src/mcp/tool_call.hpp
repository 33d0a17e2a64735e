#pragma once
#include "daemon/json/value.hpp"
#include "mcp/outcome.hpp"

namespace tessivo::mcp {

// `tools/call`: the daemon's reply for the named calculator on the arguments
// (none means {}). `params` is nullptr when the request has none.
Outcome call_tool(const json::Object* params);

// The tool result for a calculator's reply object.
json::Object tool_result(json::Object reply);

}  // namespace tessivo::mcp
