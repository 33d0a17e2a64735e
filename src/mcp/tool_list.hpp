#pragma once
#include <string_view>

#include "daemon/catalogue.hpp"
#include "daemon/json/value.hpp"

namespace tessivo::mcp {

// The tool's title: its catalogue description up to the dash.
std::string_view tool_title(const daemon::ToolEntry& entry);

// One entry of the `tools/list` result: name, title, description, inputSchema
// from the tool's input table and outputSchema of its success reply.
json::Object tool_definition(const daemon::ToolEntry& entry);

// The `tools/list` result: every calculator in catalogue order.
json::Object tools_list_result();

}  // namespace tessivo::mcp
