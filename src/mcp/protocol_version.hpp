#pragma once
#include <array>
#include <string_view>

namespace tessivo::mcp {

// The MCP revisions this server speaks, newest first. Every revision gets the
// same messages: clients of the older ones ignore the members added later
// (a tool's title and outputSchema, a result's structuredContent).
inline constexpr std::array<std::string_view, 4> kProtocolVersions{
    "2025-11-25",
    "2025-06-18",
    "2025-03-26",
    "2024-11-05",
};

// The version to answer `initialize` with: the requested one when supported,
// else the newest.
std::string_view negotiate_version(std::string_view requested);

// Whether a message may be a JSON-RPC batch: 2025-03-26 is the one revision
// that has them (its Base Protocol, "Batching"); 2025-06-18 removed them.
bool has_batches(std::string_view version);

// Whether arguments a tool cannot take make a failed call (`isError`), which
// a model reads and corrects, rather than the protocol error -32602: from
// 2025-11-25 on (Tools, "Error Handling").
bool reports_bad_arguments_as_tool_errors(std::string_view version);

}  // namespace tessivo::mcp
