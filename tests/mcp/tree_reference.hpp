#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

// tessivo-mcp's responses as they were made before the server wrote them
// from pieces: every result built as a value tree and written by the JSON
// writer, a calculator's reply read back from the daemon's text. The tests
// hold the server's bytes against these.
namespace tessivo::testing::tree_reference {

namespace json = tessivo::json;

// The response line's object (without the line feed) to one tools/call,
// tools/list or server/discover request text, JSON or not, of a session that
// negotiated `session_version` (empty: none did). A request naming its
// version in _meta is answered without the session, as is server/discover.
std::string response(std::string_view request, std::string_view session_version);

// The tool result for a calculator's reply text with these notes: the
// reply's tree with "notes" among its members as structuredContent, its JSON
// as the first text item and the notes, one a line, as the second.
json::Object tool_result(std::string_view reply, const std::vector<std::string>& notes);

}  // namespace tessivo::testing::tree_reference
