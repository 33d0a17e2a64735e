#pragma once
#include <span>
#include <string>

#include "daemon/request.hpp"
#include "daemon/tool.hpp"

namespace tessivo::mcp {

// What a model must mend in a call's arguments: each of the tool's inputs
// given with another JSON type than its inputSchema says, or as a number
// beyond the range of a double, named in one text; empty when the tool can
// take them. Members that are no input are not looked at: the daemon ignores
// them too.
std::string argument_problems(std::span<const daemon::ToolInput> inputs, const daemon::Request& arguments);

}  // namespace tessivo::mcp
