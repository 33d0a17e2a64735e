#pragma once
#include <string_view>

#include "json/value.hpp"
#include "mcp/message.hpp"
#include "mcp/outcome.hpp"

// The calculators' cards as MCP resources, for hosts of the MCP Apps
// extension (io.modelcontextprotocol/ui): listed, read by uri, and named in
// each tool's _meta.
namespace tessivo::mcp::resources {

inline constexpr std::string_view kAppsExtension = "io.modelcontextprotocol/ui";

// Adds `resources` and the extension to a server's capabilities.
void add_capabilities(json::Object& capabilities);

// A tool's _meta: the card it is shown with, under ui.resourceUri and the
// flat "ui/resourceUri" that hosts of the extension's first drafts read.
json::Object tool_meta(std::string_view tool);

// resources/list, resources/read or resources/templates/list.
bool is_resource_method(std::string_view method);

// The result of one of them, or its error; `stateless` for a request served
// without a handshake (2026-07-28), whose results are complete and
// cacheable. The results never change while the server runs: each is written
// once and its bytes kept. resources/list names every card, in catalogue
// order; resources/templates/list none, as every card has its own uri. An
// unknown uri is "Resource not found" with the uri in `data`: -32602 from
// 2026-07-28 on, -32002 before.
Outcome answer(const MessageFields& message, std::string_view method, bool stateless);

}  // namespace tessivo::mcp::resources
