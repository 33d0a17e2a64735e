#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where the HTTP server listens: `[HOST:]PORT` on the command line, or the
// socket systemd passes (socket activation).
namespace tessivo::mcp::http {

struct ListenAddress {
    std::string host = "127.0.0.1";  // a name or a literal, IPv6 without brackets
    unsigned port = 0;               // 0: one the system picks
};

// Reads `PORT`, `HOST:PORT` or `[IPv6]:PORT`; nothing when it is none of them.
std::optional<ListenAddress> parse_listen_address(std::string_view text);

struct ListeningSocket {
    int fd = -1;
    std::string shown;   // as a URL writes it: 127.0.0.1:8765, [::1]:8765
    std::string ip;      // the bound address itself, without port or brackets
    bool loopback = false;
};

// The socket systemd passed this process, if it passed exactly one: the
// LISTEN_PID and LISTEN_FDS protocol of sd_listen_fds(3), read by hand.
// The variables are removed, so no child would take the socket for its own.
std::optional<int> socket_from_systemd();

// Binds and listens on the address; throws std::runtime_error saying why not.
ListeningSocket listen_on(const ListenAddress& address);

// What a socket in listening state is bound to; throws std::runtime_error.
ListeningSocket describe_listening(int fd);

}  // namespace tessivo::mcp::http
