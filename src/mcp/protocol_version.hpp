#pragma once
#include <array>
#include <string_view>

namespace tessivo::mcp {

// The MCP revisions a session opened by `initialize` speaks, newest first.
// Every one of them gets the same messages: clients of the older ones ignore
// the members added later (a tool's title, annotations and outputSchema, a
// result's structuredContent).
inline constexpr std::array<std::string_view, 4> kLegacyProtocolVersions{
    "2025-11-25",
    "2025-06-18",
    "2025-03-26",
    "2024-11-05",
};

// The revisions served without a handshake: each request names one in its
// _meta (2026-07-28, Versioning, "Protocol Version Negotiation").
inline constexpr std::array<std::string_view, 1> kStatelessProtocolVersions{
    "2026-07-28",
};

// The version to answer `initialize` with: the requested one when it is a
// revision with the handshake, else the newest such revision.
std::string_view negotiate_version(std::string_view requested);

// Whether a request may name this version in its _meta.
bool is_stateless_version(std::string_view version);

// Whether a message may be a JSON-RPC batch: 2025-03-26 is the one revision
// that has them (its Base Protocol, "Batching"); 2025-06-18 removed them.
bool has_batches(std::string_view version);

// Whether arguments a tool cannot take make a failed call (`isError`), which
// a model reads and corrects, rather than the protocol error -32602: from
// 2025-11-25 on (Tools, "Error Handling").
bool reports_bad_arguments_as_tool_errors(std::string_view version);

// Whether the server and its tools may carry icons: from 2025-11-25 on (its
// Icon type, in Implementation and Tool).
bool has_icons(std::string_view version);

}  // namespace tessivo::mcp
