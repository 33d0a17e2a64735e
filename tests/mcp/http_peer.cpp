/*
 * Runs the server under test as a child process and speaks raw HTTP/1.1 to it over loopback
 * sockets. The server object forks and execs the binary, reads its standard error until a banner
 * gives the port, and keeps the exit status once the child is reaped. A connection sends bytes
 * untouched and gathers what comes back in a buffer, from which whole responses are cut one at a
 * time. The last two functions build request text and header fields for the tests.
 */
#include "http_peer.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mcp_session.hpp"

namespace tessivo::mcp_testing {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// The port stays zero, so the system picks a free one. The descriptor is opened without
// close-on-exec because the server must inherit it across execv.
int loopback_listener() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    return fd;
}

}  // namespace

HttpServer::HttpServer(HttpServerOptions options, bool may_fail) {
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const int listener = options.passed_socket ? loopback_listener() : -1;
    // With a passed socket the argument names port 1, so the banner shows whether the server used
    // the argument or the socket.
    std::vector<std::string> args{mcp_binary(), "--http", options.passed_socket ? "127.0.0.1:1" : "127.0.0.1:0"};
    args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(err[1], STDERR_FILENO);
        // Standard error is wired first, since the dup2 to 3 may replace a pipe end that sits
        // there. LISTEN_PID must be the child's own pid, which execv keeps.
        if (options.passed_socket) {
            ::dup2(listener, 3);
            ::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
            ::setenv("LISTEN_FDS", "1", 1);
        }
        // putenv stores the pointer and copies nothing; the strings live in the child until execv
        // replaces it.
        for (std::string& entry : options.env) ::putenv(entry.data());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    if (listener >= 0) ::close(listener);
    // The banner names the address; the port follows the last colon. Lines
    // before it (a library's own complaint) are kept with it.
    std::string line;
    char c = 0;
    // The parent's write end is closed by now, so a child that exits without a banner gives end of
    // file here instead of a hang.
    while (::read(err[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        const std::size_t end = line.rfind("/mcp");
        const std::size_t colon = end == std::string::npos ? end : line.rfind(':', end);
        if (colon != std::string::npos && line.find("Streamable HTTP at") != std::string::npos) {
            banner_ = line;
            port_ = static_cast<unsigned>(std::strtoul(line.c_str() + colon + 1, nullptr, 10));
            break;
        }
        start_error_ += line + "\n";
        line.clear();
    }
    ::close(err[0]);
    if (port_ == 0 && !may_fail) throw std::runtime_error("no banner: " + start_error_);
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::stop() {
    // A status of -1 means not yet reaped. Once stop() or running() has set it, later calls and
    // the destructor do not wait on the pid again.
    if (pid_ > 0 && status_ < 0) {
        // One that did not start ends on its own.
        if (port_ != 0) ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A server ended by SIGTERM itself gives 128 + 15 = 143; one that catches it and exits
        // gives its own code.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
}

bool HttpServer::running() const {
    if (status_ >= 0) return false;
    int status = 0;
    // If the child has ended, this call reaps it, which can happen once, so the status is stored
    // for stop().
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

HttpConnection::HttpConnection(unsigned port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the server");
    }
}

HttpConnection::~HttpConnection() { close(); }

void HttpConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    // With -1 here, the destructor after an explicit close() does not close a descriptor number
    // that has since been reused.
    fd_ = -1;
}

void HttpConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would end the test process with
        // SIGPIPE.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;  // the server closed: what it answered is still to be read
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// The time bounds one wait, not a whole response, so one arriving in pieces may take longer in
// total.
bool HttpConnection::read_more(int timeout_ms) {
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, timeout_ms) <= 0) return false;
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

HttpResponse HttpConnection::read_response(int timeout_ms) {
    HttpResponse response;
    std::size_t head_end;
    while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (!read_more(timeout_ms)) return response;
    }
    const std::string head = pending_.substr(0, head_end);
    std::size_t line_end = head.find("\r\n");
    // In "HTTP/1.1 200 OK" the code is the three characters from offset 9. It stays in a local
    // until the body is whole, so a partial response reports 0.
    const int status = std::atoi(head.substr(9, 3).c_str());
    while (line_end != std::string::npos && line_end < head.size()) {
        const std::size_t next = head.find("\r\n", line_end + 2);
        const std::string line = head.substr(line_end + 2, next == std::string::npos ? std::string::npos : next - line_end - 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            response.headers[lower(line.substr(0, colon))] = value;
        }
        line_end = next;
    }
    // A response without the field gets an empty entry here, which parses as 0 and gives an empty
    // body.
    const std::size_t length = std::strtoul(response.headers["content-length"].c_str(), nullptr, 10);
    while (pending_.size() < head_end + 4 + length) {
        if (!read_more(timeout_ms)) return response;
    }
    response.body = pending_.substr(head_end + 4, length);
    // Bytes past this response stay buffered, as they may begin the next pipelined one.
    pending_.erase(0, head_end + 4 + length);
    response.status = status;
    return response;
}

bool HttpConnection::closed_by_server(int timeout_ms) {
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    // Readable with nothing to receive means closed. Bytes that do arrive are dropped, not added
    // to pending_, so a wanted response has to be read first.
    return ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}

std::string post(std::string_view body, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::pair<std::string, std::string>> all{
        {"Host", "127.0.0.1"}, {"Content-Type", "application/json"}, {"Accept", "application/json, text/event-stream"}};
    for (const auto& [name, value] : fields) {
        bool replaced = false;
        for (auto& field : all) {
            // Names are compared without case, so a test's "host" replaces the default "Host" and
            // does not send a second one.
            if (lower(field.first) == lower(name)) {
                field.second = value;
                replaced = true;
            }
        }
        if (!replaced) all.emplace_back(name, value);
    }
    std::string request = "POST /mcp HTTP/1.1\r\n";
    for (const auto& [name, value] : all) {
        if (!value.empty()) request += name + ": " + value + "\r\n";
    }
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
    return request;
}

std::vector<std::pair<std::string, std::string>> modern_fields(const std::string& method, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> fields{{"MCP-Protocol-Version", "2026-07-28"}, {"Mcp-Method", method}};
    if (!name.empty()) fields.emplace_back("Mcp-Name", name);
    return fields;
}

}  // namespace tessivo::mcp_testing
