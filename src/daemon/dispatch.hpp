#pragma once
#include <string>
#include <string_view>

#include "daemon/json/value.hpp"

namespace tessivo::daemon {

using Handler = json::Object (*)(const json::Object& request);

// The handler for a tool name matched byte for byte, or nullptr.
Handler find_handler(std::string_view tool);

// The reply to one request text (a whole JSON value, already trimmed).
json::Object handle_request(std::string_view text);

// Appends the reply line for one input line (without its line feed) to `out`;
// a blank line appends nothing. Returns whether a reply was appended.
bool answer_line(std::string_view line, std::string& out);

}  // namespace tessivo::daemon
