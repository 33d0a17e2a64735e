#pragma once
#include <string_view>

#include "daemon/tool.hpp"
#include "json/value.hpp"

namespace tessivo::mcp {

// The tool's title: its description up to the dash.
std::string_view tool_title(const daemon::Tool& tool);

// One entry of the `tools/list` result: name, title, description, the
// inputSchema and outputSchema of its entry in the tool table, and the
// annotations of a tool that only computes.
json::Object tool_definition(const daemon::Tool& tool);

// The `tools/list` result: every calculator in catalogue order.
json::Object tools_list_result();

}  // namespace tessivo::mcp
