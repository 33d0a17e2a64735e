#include "mcp/http/peer_rules.hpp"

#include <algorithm>
#include <array>

namespace tessivo::mcp::http {

namespace {

bool same_without_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The host of `host[:port]`, brackets kept on an IPv6 literal; empty when
// the port is not digits.
std::string_view without_port(std::string_view authority) {
    std::size_t host_end = authority.size();
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return {};
        host_end = close + 1;
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host_end = colon;
    }
    std::string_view port = authority.substr(host_end);
    if (!port.empty()) {
        if (port.front() != ':') return {};
        port.remove_prefix(1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    }
    return authority.substr(0, host_end);
}

bool is_loopback_name(std::string_view host) {
    constexpr std::array<std::string_view, 3> kLoopback{"localhost", "127.0.0.1", "[::1]"};
    return std::any_of(kLoopback.begin(), kLoopback.end(), [&](std::string_view name) {
        return same_without_case(host, name);
    });
}

}  // namespace

bool host_allowed(std::string_view host_header, const PeerPolicy& policy) {
    const std::string_view host = without_port(host_header);
    if (host.empty()) return false;
    if (is_loopback_name(host)) return true;
    return std::any_of(policy.hosts.begin(), policy.hosts.end(), [&](const std::string& allowed) {
        return same_without_case(host, allowed);
    });
}

bool origin_allowed(std::string_view origin, const PeerPolicy& policy) {
    const bool listed = std::any_of(policy.origins.begin(), policy.origins.end(), [&](const std::string& allowed) {
        return same_without_case(origin, allowed);
    });
    if (listed) return true;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (origin.size() > scheme.size() && same_without_case(origin.substr(0, scheme.size()), scheme)) {
            const std::string_view host = without_port(origin.substr(scheme.size()));
            return !host.empty() && is_loopback_name(host);
        }
    }
    return false;
}

}  // namespace tessivo::mcp::http
