#pragma once
#include <string>
#include <vector>

#include "mcp/http/listen_address.hpp"

namespace tessivo::mcp::http {

struct HttpOptions {
    ListenAddress address;
    std::vector<std::string> allow_hosts;    // --allow-host
    std::vector<std::string> allow_origins;  // --allow-origin
};

// Serves MCP over Streamable HTTP at /mcp on one thread, on the socket
// systemd passed or else on the address, until SIGTERM or SIGINT comes
// (then 0). Returns 1 when it cannot start, after a line on err_fd saying why.
int serve_http(const HttpOptions& options, int err_fd);

}  // namespace tessivo::mcp::http
