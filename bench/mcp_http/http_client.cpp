// The load of the HTTP benchmark, in C++ so that the client's own time is
// small beside the server's: one tools/call after another on a keep-alive
// connection (round trips, p50 and p99), or many connections each keeping
// one call in flight (calls per second).
// usage: http_client PORT latency COUNT | http_client PORT throughput CONNECTIONS SECONDS
//        http_client start RUNS COMMAND...   (start-up to the listening line on
//        standard error, the median of RUNS starts, each ended by SIGTERM)
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kBody =
    R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ohm","arguments":{"current":2,"resistance":4}}})";
const std::string kRequest = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Accept: application/json, text/event-stream\r\nMCP-Protocol-Version: 2025-11-25\r\n"
                             "Content-Length: " + std::to_string(kBody.size()) + "\r\n\r\n" + kBody;

int connect_to(unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::exit(1);
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Removes one whole response from the front of `pending`, if it holds one.
bool extract_response(std::string& pending) {
    const std::size_t head_end = pending.find("\r\n\r\n");
    if (head_end == std::string::npos) return false;
    const std::string head = pending.substr(0, head_end);
    std::size_t length_at = head.find("Content-Length: ");
    if (length_at == std::string::npos) length_at = head.find("content-length: ");
    const std::size_t body = length_at == std::string::npos ? 0 : std::strtoul(head.c_str() + length_at + 16, nullptr, 10);
    if (pending.size() < head_end + 4 + body) return false;
    if (head.compare(0, 12, "HTTP/1.1 200") != 0) {
        std::fprintf(stderr, "unexpected reply: %.200s\n", pending.c_str());
        std::exit(1);
    }
    pending.erase(0, head_end + 4 + body);
    return true;
}

// Reads until one whole response has arrived; false at the connection's end.
bool read_response(int fd, std::string& pending) {
    while (!extract_response(pending)) {
        char buffer[16384];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

// Microseconds from starting the command to its line naming /mcp.
double start_to_listening(char** command) {
    int err[2];
    if (::pipe(err) != 0) std::exit(1);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::execvp(command[0], command);
        ::_exit(127);
    }
    ::close(err[1]);
    std::string seen;
    char buffer[4096];
    while (seen.find("/mcp\n") == std::string::npos) {
        const ssize_t got = ::read(err[0], buffer, sizeof buffer);
        if (got <= 0) {
            std::fprintf(stderr, "no listening line: %s\n", seen.c_str());
            std::exit(1);
        }
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ::close(err[0]);
    return micros;
}

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    if (std::string(argv[1]) == "start") {
        std::vector<double> micros;
        for (int i = 0; i < std::atoi(argv[2]); ++i) micros.push_back(start_to_listening(argv + 3));
        std::sort(micros.begin(), micros.end());
        std::printf("start_to_listening_us=%.0f\n", micros[micros.size() / 2]);
        return 0;
    }
    const unsigned port = static_cast<unsigned>(std::atoi(argv[1]));
    const std::string mode = argv[2];
    if (mode == "latency") {
        const int count = std::atoi(argv[3]);
        const int fd = connect_to(port);
        std::string pending;
        std::vector<double> micros;
        for (int i = -count / 10; i < count; ++i) {  // the first tenth warms up
            const auto start = Clock::now();
            ::send(fd, kRequest.data(), kRequest.size(), 0);
            if (!read_response(fd, pending)) return 1;
            if (i >= 0) micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::sort(micros.begin(), micros.end());
        std::printf("p50_us=%.1f p99_us=%.1f\n", micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
        return 0;
    }
    const int connections = std::atoi(argv[3]);
    const double seconds = argc > 4 ? std::atof(argv[4]) : 3;
    std::vector<pollfd> fds;
    std::vector<std::string> pending(connections);
    for (int i = 0; i < connections; ++i) {
        fds.push_back({connect_to(port), POLLIN, 0});
        ::send(fds.back().fd, kRequest.data(), kRequest.size(), 0);
    }
    long done = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (::poll(fds.data(), fds.size(), 1000) <= 0) continue;
        for (int i = 0; i < connections; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            char buffer[16384];
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) return 1;
            pending[i].append(buffer, static_cast<std::size_t>(got));
            while (extract_response(pending[i])) {
                ++done;
                ::send(fds[i].fd, kRequest.data(), kRequest.size(), 0);
            }
        }
    }
    std::printf("calls_per_s=%.0f\n", done / seconds);
    return 0;
}
