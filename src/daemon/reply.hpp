#pragma once
#include <string>
#include <string_view>

#include "daemon/json/value.hpp"

namespace tessivo::daemon {

// The one-member object {"error": message}.
json::Object error_reply(std::string_view message);

// unknown tool: "NAME". Send {"tool":"list"} for options.
json::Object unknown_tool_reply(std::string_view name);

}  // namespace tessivo::daemon
