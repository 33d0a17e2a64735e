/*
 * Turns an address given as text into a listening TCP socket, and describes such a socket for the
 * server. parse_listen_address only splits the text and checks the port; listen_on resolves the
 * host, binds, and hands the descriptor to describe_listening, which asks the kernel what it is
 * bound to. A socket inherited through socket_from_systemd skips the first two steps and can be
 * described directly.
 */
#include "mcp/http/listen_address.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "mcp/http/limits.hpp"

namespace tessivo::mcp::http {

namespace {

std::optional<unsigned> parse_port(std::string_view text) {
    unsigned port = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    // The whole text must be digits: "80a" stops early, and a number too large for unsigned sets
    // the error. Port 0 passes and leaves the choice to the system.
    if (text.empty() || error != std::errc{} || stop != end || port > 65535) return std::nullopt;
    return port;
}

// Expects an IPv4 or IPv6 address, since whatever is not AF_INET is read as IPv6;
// describe_listening rejects other families first.
bool is_loopback(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    return IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr);
}

// Reads errno, so it has to run before another call can change it.
std::runtime_error system_error(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

std::optional<ListenAddress> parse_listen_address(std::string_view text) {
    ListenAddress address;
    std::string_view port = text;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("]:");
        // A close of 1 is the empty host "[]:80". For "[::1]:8765" close is 4, which gives the
        // host "::1" and a port starting at index 6.
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // A bare IPv6 literal has colons of its own: it needs its brackets.
        if (colon == 0 || text.substr(0, colon).find(':') != std::string_view::npos) return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    }
    const auto number = parse_port(port);
    if (!number) return std::nullopt;
    address.port = *number;
    return address;
}

std::optional<int> socket_from_systemd() {
    const char* pid = std::getenv("LISTEN_PID");
    const char* fds = std::getenv("LISTEN_FDS");
    if (pid == nullptr || fds == nullptr) return std::nullopt;
    // Both values are compared before the variables are removed, as the pointers from getenv may
    // not outlive that.
    const bool ours = std::string_view(pid) == std::to_string(::getpid());
    const bool one = std::string_view(fds) == "1";
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    // By now the variables are gone even if they were meant for another process or announced
    // several sockets.
    if (!ours || !one) return std::nullopt;
    constexpr int kFirstPassedFd = 3;  // SD_LISTEN_FDS_START
    return kFirstPassedFd;
}

ListeningSocket listen_on(const ListenAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (const int error = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); error != 0) {
        throw std::runtime_error("cannot resolve " + address.host + ": " + ::gai_strerror(error));
    }
    // Stays the message if no socket could be created for the addresses found.
    std::string failure = "no address for " + address.host;
    // The first address that binds and listens wins, so a name with both IPv4 and IPv6 addresses
    // gets one socket.
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (fd < 0) continue;
        // Lets a restarted server bind while connections of the previous one linger in TIME_WAIT.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, kListenBacklog) == 0) {
            ::freeaddrinfo(found);
            return describe_listening(fd);
        }
        // Built before close, which may overwrite errno. A later candidate's failure replaces this
        // one.
        failure = system_error("cannot listen on " + address.host + ":" + port).what();
        ::close(fd);
    }
    ::freeaddrinfo(found);
    throw std::runtime_error(failure);
}

ListeningSocket describe_listening(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Asking the kernel yields the real port when 0 was requested.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw system_error("cannot read the listening address");
    }
    if (address.ss_family != AF_INET && address.ss_family != AF_INET6) {
        throw std::runtime_error("the listening socket is not an IPv4 or IPv6 socket");
    }
    // Sized for the longest IPv6 text with its terminator, so IPv4 fits too.
    char text[INET6_ADDRSTRLEN] = {};
    unsigned port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ListeningSocket socket;
    socket.fd = fd;
    socket.ip = text;
    socket.loopback = is_loopback(address);
    const bool v6 = address.ss_family == AF_INET6;
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    socket.shown = (v6 ? "[" + socket.ip + "]" : socket.ip) + ":" + std::to_string(port);
    return socket;
}

}  // namespace tessivo::mcp::http
