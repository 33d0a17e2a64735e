#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tessivo::bench {

// `count` request lines, each ending in a line feed, of one kind:
// "list" repeats {"tool":"list"}; "ohm" varies the pair of given quantities,
// the number forms, the member order and now and then adds an extra member, a
// zero or a negative power; "mix" takes every calculator in turn, each
// with varied inputs in a varied order (the ohm requests as in "ohm"). For
// tessivo-mcp, "mcp" is the same ohm requests as tools/call messages of a
// session opened by initialize, and "mcp-stateless" the same with the _meta
// of MCP 2026-07-28, as the official v2 client sends it; "mcp-mix" and
// "mcp-mix-stateless" do the same with the "mix" requests; "mcp-list",
// "mcp-list-stateless" and "mcp-discover" repeat tools/list and
// server/discover; "mcp-card" and "mcp-card-stateless" read the Ohm's law
// card with resources/read. The same count always gives the same text.
std::string make_requests(std::string_view kind, std::size_t count);

// What a peer of that kind sends before its requests, one line that gets a
// reply and then any notifications; empty when nothing is.
std::string session_opening(std::string_view kind);

}  // namespace tessivo::bench
