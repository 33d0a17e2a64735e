#pragma once
#include <string_view>

#include "daemon/tool.hpp"
#include "json/value.hpp"

namespace tessivo::mcp {

// The tool's title: its description up to the dash.
std::string_view tool_title(const daemon::Tool& tool);

// The member of a result that holds its notes, beside the reply's own.
inline constexpr std::string_view kNotesMember = "notes";

// One entry of the `tools/list` result: name, title, description, the
// inputSchema and outputSchema of its entry in the tool table, the
// annotations of a tool that only computes, and the icons where the
// revision has them.
json::Object tool_definition(const daemon::Tool& tool, std::string_view version);

// The `tools/list` result under that revision: every calculator in catalogue order.
json::Object tools_list_result(std::string_view version);

}  // namespace tessivo::mcp
