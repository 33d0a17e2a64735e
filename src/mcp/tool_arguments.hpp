#pragma once
#include <string>

#include "daemon/request.hpp"
#include "daemon/tool.hpp"
#include "mcp/message.hpp"

namespace tessivo::mcp {

// Whether the tool can surely take the call's arguments: the usual call,
// told at the cost of a look at each input. When not, argument_problems
// says what to mend, if anything (a repeated member is no fault).
bool arguments_fit(const daemon::Tool& tool, const MessageFields& message);

// What a model must mend in a call's arguments, in one text: the members the
// tool does not take (in byte order; past eight that no tool reads, only
// how many more), named with the ones it does, and each input given with
// another JSON type than its inputSchema says, or as a number beyond the
// range of a double. Empty when the tool can take them.
std::string argument_problems(const daemon::Tool& tool, const MessageFields& message);

// The refusal of a text that names no row of its choice (such as a model
// name outside the model table), naming the ones that do; empty when every
// text given names a row.
std::string choice_refusal(const daemon::Tool& tool, const daemon::Request& arguments);

}  // namespace tessivo::mcp
