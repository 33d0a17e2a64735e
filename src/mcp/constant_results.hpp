#pragma once
#include <string_view>

// Results that are the same for every request of their era, written once
// from their trees on first use and kept: tools/list and server/discover
// cost a copy of their bytes. Should memory run out while one is written,
// the next request tries again.
namespace tessivo::mcp {

// The tools/list result of a session, or of a request without a handshake
// (marked complete and cacheable).
std::string_view tools_list_json(bool stateless);

// The server/discover result.
std::string_view discover_json();

// The `_meta` of every complete result without a handshake: the server's identity.
std::string_view stateless_meta_json();

}  // namespace tessivo::mcp
