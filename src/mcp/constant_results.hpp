#pragma once
#include <string_view>

// Results that are the same for every request of their era, written once
// from their trees on first use and kept: tools/list and server/discover
// cost a copy of their bytes at most. Should memory run out while one is written,
// the next request tries again. Standard output refers to the kept bytes
// rather than copying them (daemon::GatheredOutput).
namespace tessivo::mcp {

// The tools/list result under that revision: of a session, with the icons
// from 2025-11-25 on, or of a request without a handshake (marked complete
// and cacheable).
std::string_view tools_list_json(std::string_view version);

// The server/discover result.
std::string_view discover_json();

// The `_meta` of every tool result without a handshake: the server's
// identity, without the icons the constant results carry.
std::string_view stateless_meta_json();

}  // namespace tessivo::mcp
