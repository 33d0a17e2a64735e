#pragma once
#include <string>
#include <string_view>
#include <vector>

// Which Host and Origin header values the server answers: the defence
// against DNS rebinding, where a web page of any site makes the browser send
// requests to a server on the user's own machine.
namespace tessivo::mcp::http {

struct PeerPolicy {
    // Host names besides the loopback ones (localhost, 127.0.0.1, [::1]):
    // the address bound and the one given on the command line, then each
    // --allow-host. IPv6 literals in brackets; compared without case.
    std::vector<std::string> hosts;
    // Origins besides loopback ones (http or https, a loopback host, any
    // port): each --allow-origin, compared whole and without case.
    std::vector<std::string> origins;
};

// A Host header value: a host name and an optional port.
bool host_allowed(std::string_view host, const PeerPolicy& policy);

// An Origin header value (RFC 6454): scheme://host[:port]. "null" never is.
bool origin_allowed(std::string_view origin, const PeerPolicy& policy);

}  // namespace tessivo::mcp::http
