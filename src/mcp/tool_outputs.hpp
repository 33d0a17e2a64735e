#pragma once
#include <span>
#include <string_view>

namespace tessivo::mcp {

// One member of a calculator's success reply; every one holds text.
struct ToolOutput {
    std::string_view name;
    std::string_view meaning;
};

// The members of the tool's success reply in key order, `tool` included;
// empty for a name outside the catalogue.
std::span<const ToolOutput> tool_outputs(std::string_view tool);

}  // namespace tessivo::mcp
