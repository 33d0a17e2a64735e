#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "mcp/http/peer_rules.hpp"
#include "mcp/kept_id.hpp"

// One HTTP exchange at the MCP endpoint, apart from any HTTP library: what
// the request's head allows, and the reply to its body. The server glues
// these to its connections; the fuzz target and tests call them directly.
namespace tessivo::mcp::http {

inline constexpr std::string_view kEndpoint = "/mcp";

// The header fields this server reads, trimmed of the spaces and tabs
// around them; absent ones are nullopt.
struct RequestHead {
    std::string_view method;
    std::string_view path;
    std::size_t header_bytes = 0;  // the request line and every field line
    std::optional<std::uint64_t> content_length;
    std::optional<std::string_view> host, origin, content_type, accept;
    std::optional<std::string_view> protocol_version, mcp_method, mcp_name;
};

struct Reply {
    unsigned status = 200;
    std::string body;            // a JSON-RPC message, or empty for none
    bool allow_post = false;     // a 405 names the one method served
};

// The refusal of a request by its head alone, if it gets one: a wrong path
// or method, a Host or Origin not served, headers or a declared body too
// long, a body that is not JSON, or a reply the client does not accept.
std::optional<Reply> refuse_head(const RequestHead& head, const PeerPolicy& policy);

// The reply to a whole request whose head was not refused. The body is read
// in place (its escapes decoded where they stand). Throws std::bad_alloc,
// with `answering` set to the id the out-of-memory response carries.
Reply answer_body(const RequestHead& head, std::span<char> body, KeptId& answering);

// The 413 reply to a body longer than kMaxBodyBytes.
Reply body_too_large();

// Room for the body of the 500 reply when memory ran out while a request
// was answered: the bytes stdio writes then, built without allocating.
using OutOfMemoryRoom = std::array<char, 256>;
std::string_view out_of_memory_body(const KeptId& answering, OutOfMemoryRoom& room);

}  // namespace tessivo::mcp::http
