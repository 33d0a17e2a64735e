#pragma once
#include <chrono>
#include <cstddef>

// What one client may cost the HTTP server. Each bounds memory or time that a
// peer could otherwise take from every other; the README lists them all.
namespace tessivo::mcp::http {

// A request body longer than this is refused with 413 before it is read: a
// tools/call is well under 1 KiB, and a 2025-03-26 batch of 256 of them fits.
inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

// The request line and header fields together; more is refused with 431.
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

// A connection must bring a whole request within this time of opening or of
// its previous response, or it is closed: an idle connection and one that
// drips its bytes (slowloris) both end.
inline constexpr std::chrono::seconds kRequestDeadline{10};

// Connections served at once; further ones wait in the listen queue until
// one closes.
inline constexpr unsigned kMaxConnections = 256;

// Connections the kernel holds for accepting once kMaxConnections are open.
inline constexpr int kListenBacklog = 1024;

// What libmicrohttpd may take per connection for reading headers and writing
// a response head: room for kMaxHeaderBytes of fields with its own
// bookkeeping, so that kMaxHeaderBytes is what refuses a request, not this.
inline constexpr std::size_t kConnectionMemory = 32 * 1024;

}  // namespace tessivo::mcp::http
