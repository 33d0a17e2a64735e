#include "mcp/http/server.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <microhttpd.h>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "daemon/line_loop.hpp"
#include "mcp/http/exchange.hpp"
#include "mcp/http/limits.hpp"
#include "mcp/http/microhttpd.hpp"
#include "version.hpp"

namespace tessivo::mcp::http {

namespace {

using Clock = std::chrono::steady_clock;

// Loaded once, before the first connection.
const Microhttpd* mhd = nullptr;


// One open connection, in a list kept in the order of its deadlines: each
// new deadline is the latest, so it joins at the tail.
struct Connection {
    int fd = -1;
    Clock::time_point deadline;
    Connection* previous = nullptr;
    Connection* next = nullptr;
    bool listed = false;
};

class DeadlineList {
public:
    void push_back(Connection* connection) {
        connection->previous = tail_;
        connection->next = nullptr;
        (tail_ ? tail_->next : head_) = connection;
        tail_ = connection;
        connection->listed = true;
    }
    void remove(Connection* connection) {
        if (!connection->listed) return;
        (connection->previous ? connection->previous->next : head_) = connection->next;
        (connection->next ? connection->next->previous : tail_) = connection->previous;
        connection->listed = false;
    }
    Connection* front() const { return head_; }

private:
    Connection* head_ = nullptr;
    Connection* tail_ = nullptr;
};

// One request while its body arrives.
struct PendingRequest {
    RequestHead head;
    std::string body;
    bool too_large = false;
};

std::string_view trimmed(const char* value) {
    std::string_view text(value);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> header(MHD_Connection* connection, const char* name) {
    const char* value = mhd->lookup_connection_value(connection, MHD_HEADER_KIND, name);
    if (value == nullptr) return std::nullopt;
    return trimmed(value);
}

MHD_Result count_field(void* total, MHD_ValueKind, const char* key, const char* value) {
    // "Name: value" and its CRLF.
    *static_cast<std::size_t*>(total) += std::strlen(key) + 2 + (value ? std::strlen(value) : 0) + 2;
    return MHD_YES;
}

RequestHead read_head(MHD_Connection* connection, const char* url, const char* method, const char* version) {
    RequestHead head;
    head.method = method;
    head.path = url;
    head.header_bytes = std::strlen(method) + 1 + std::strlen(url) + 1 + std::strlen(version) + 2;
    mhd->get_connection_values(connection, MHD_HEADER_KIND, count_field, &head.header_bytes);
    if (const auto length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
        std::uint64_t value = 0;
        for (const char c : *length) value = c >= '0' && c <= '9' && value < UINT64_MAX / 10 ? value * 10 + (c - '0') : UINT64_MAX;
        head.content_length = value;
    }
    head.host = header(connection, MHD_HTTP_HEADER_HOST);
    head.origin = header(connection, "Origin");
    head.content_type = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    head.accept = header(connection, MHD_HTTP_HEADER_ACCEPT);
    head.protocol_version = header(connection, "MCP-Protocol-Version");
    head.mcp_method = header(connection, "Mcp-Method");
    head.mcp_name = header(connection, "Mcp-Name");
    return head;
}

MHD_Result queue(MHD_Connection* connection, unsigned status, std::string_view body, MHD_ResponseMemoryMode mode,
                 bool allow_post = false) {
    MHD_Response* response = mhd->create_response_from_buffer(body.size(), const_cast<char*>(body.data()), mode);
    if (response == nullptr) return MHD_NO;
    bool ok = true;
    if (!body.empty()) ok = mhd->add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json") == MHD_YES;
    if (allow_post) ok = ok && mhd->add_response_header(response, MHD_HTTP_HEADER_ALLOW, "POST") == MHD_YES;
    const MHD_Result queued = ok ? mhd->queue_response(connection, status, response) : MHD_NO;
    mhd->destroy_response(response);
    return queued;
}

MHD_Result send_reply(MHD_Connection* connection, const Reply& reply) {
    return queue(connection, reply.status, reply.body, MHD_RESPMEM_MUST_COPY, reply.allow_post);
}

// Copied by libmicrohttpd from room on the stack; should that copy fail too,
// the connection ends without a reply.
MHD_Result send_out_of_memory(MHD_Connection* connection, const KeptId& answering = {}) {
    OutOfMemoryRoom room;
    return queue(connection, 500, out_of_memory_body(answering, room), MHD_RESPMEM_MUST_COPY);
}

class HttpServer {
public:
    explicit HttpServer(PeerPolicy policy) : policy_(std::move(policy)) {}

    // The callbacks libmicrohttpd makes; none lets an exception through its C frames.
    static MHD_Result on_request(void* self, MHD_Connection* connection, const char* url, const char* method,
                                 const char* version, const char* upload, std::size_t* upload_size,
                                 void** request_state) noexcept {
        try {
            return static_cast<HttpServer*>(self)->request(connection, url, method, version, upload, upload_size,
                                                           request_state);
        } catch (const std::bad_alloc&) {
            return send_out_of_memory(connection);
        } catch (...) {
            return MHD_NO;
        }
    }

    static void on_completed(void* self, MHD_Connection* connection, void** request_state,
                             MHD_RequestTerminationCode) noexcept {
        delete static_cast<PendingRequest*>(*request_state);
        *request_state = nullptr;
        static_cast<HttpServer*>(self)->restart_deadline(connection);
    }

    static void on_connection(void* self, MHD_Connection* connection, void** socket_state,
                              MHD_ConnectionNotificationCode code) noexcept {
        auto& server = *static_cast<HttpServer*>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = mhd->get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* opened = new (std::nothrow) Connection;
            if (opened == nullptr) {
                // Untracked, it would escape its deadline: ended at once.
                if (info != nullptr) ::shutdown(info->connect_fd, SHUT_RDWR);
                return;
            }
            opened->fd = info != nullptr ? info->connect_fd : -1;
            opened->deadline = Clock::now() + kRequestDeadline;
            server.deadlines_.push_back(opened);
            *socket_state = opened;
        } else {
            server.closed_any_ = true;
            auto* closed = static_cast<Connection*>(*socket_state);
            if (closed == nullptr) return;
            server.deadlines_.remove(closed);
            delete closed;
            *socket_state = nullptr;
        }
    }

    // Ends every connection whose deadline has passed; returns the
    // milliseconds until the next one, or -1 for none.
    std::int64_t end_overdue() {
        const Clock::time_point now = Clock::now();
        while (Connection* first = deadlines_.front()) {
            if (first->deadline > now) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(first->deadline - now);
                return left.count();
            }
            // libmicrohttpd owns the socket: it sees the end and closes it.
            ::shutdown(first->fd, SHUT_RDWR);
            deadlines_.remove(first);
        }
        return -1;
    }

    // Whether a connection closed since the last call. libmicrohttpd takes
    // the listening socket back into its wait only on its next turn after
    // falling below kMaxConnections, and nothing else may wake that turn.
    bool take_closed() { return std::exchange(closed_any_, false); }

private:
    PeerPolicy policy_;
    DeadlineList deadlines_;
    bool closed_any_ = false;

    MHD_Result request(MHD_Connection* connection, const char* url, const char* method, const char* version,
                       const char* upload, std::size_t* upload_size, void** request_state) {
        auto* pending = static_cast<PendingRequest*>(*request_state);
        if (pending == nullptr) {
            // The head has arrived: refused now, or the body is awaited.
            const RequestHead head = read_head(connection, url, method, version);
            if (const auto refusal = refuse_head(head, policy_)) return send_reply(connection, *refusal);
            *request_state = new PendingRequest{head, {}};
            return MHD_YES;
        }
        if (*upload_size != 0) {
            const std::size_t arriving = *upload_size;
            *upload_size = 0;
            // A body sent without its length (chunked) stops being kept once
            // past the limit; libmicrohttpd answers only once the request has
            // ended, which the deadline bounds.
            if (pending->too_large || pending->body.size() + arriving > kMaxBodyBytes) {
                pending->too_large = true;
                std::string().swap(pending->body);
            } else {
                pending->body.append(upload, arriving);
            }
            return MHD_YES;
        }
        if (pending->too_large) return send_reply(connection, body_too_large());
        KeptId answering;
        try {
            return send_reply(connection, answer_body(pending->head, std::span<char>(pending->body.data(), pending->body.size()),
                                                      answering));
        } catch (const std::bad_alloc&) {
            return send_out_of_memory(connection, answering);
        }
    }

    void restart_deadline(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info = mhd->get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info == nullptr || info->socket_context == nullptr) return;
        auto* open = static_cast<Connection*>(info->socket_context);
        if (!open->listed) return;  // already past its deadline and being ended
        deadlines_.remove(open);
        open->deadline = Clock::now() + kRequestDeadline;
        deadlines_.push_back(open);
    }
};

PeerPolicy policy_for(const HttpOptions& options, const ListeningSocket& socket) {
    PeerPolicy policy;
    const bool wildcard = socket.ip == "0.0.0.0" || socket.ip == "::";
    if (!wildcard) policy.hosts.push_back(socket.ip.find(':') != std::string::npos ? "[" + socket.ip + "]" : socket.ip);
    if (!options.address.host.empty()) {
        const std::string& host = options.address.host;
        policy.hosts.push_back(host.find(':') != std::string::npos ? "[" + host + "]" : host);
    }
    policy.hosts.insert(policy.hosts.end(), options.allow_hosts.begin(), options.allow_hosts.end());
    policy.origins = options.allow_origins;
    return policy;
}

}  // namespace

int serve_http(const HttpOptions& options, int err_fd) {
    ListeningSocket socket;
    try {
        const std::optional<int> passed = socket_from_systemd();
        socket = passed ? describe_listening(*passed) : listen_on(options.address);
    } catch (const std::runtime_error& failure) {
        daemon::write_all(err_fd, std::string("tessivo-mcp: ") + failure.what() + "\n");
        return 1;
    }

    std::string missing;
    mhd = load_microhttpd(missing);
    if (mhd == nullptr) {
        daemon::write_all(err_fd, "tessivo-mcp: " + missing + "\n");
        return 1;
    }
    HttpServer server(policy_for(options, socket));
    // No thread of its own: the loop below runs every connection on this one.
    MHD_Daemon* http_daemon = mhd->start_daemon(
        MHD_USE_EPOLL, 0, nullptr, nullptr, &HttpServer::on_request, &server,
        MHD_OPTION_LISTEN_SOCKET, socket.fd,
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(kMaxConnections),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(kRequestDeadline.count()),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
        MHD_OPTION_NOTIFY_COMPLETED, &HttpServer::on_completed, &server,
        MHD_OPTION_NOTIFY_CONNECTION, &HttpServer::on_connection, &server,
        MHD_OPTION_END);
    if (http_daemon == nullptr) {
        daemon::write_all(err_fd, "tessivo-mcp: cannot start the HTTP server on " + socket.shown + "\n");
        return 1;
    }

    daemon::write_all(err_fd, "Tessivo MCP server v" TESSIVO_VERSION " \u2014 Streamable HTTP at http://" +
                                  socket.shown + std::string(kEndpoint) + "\n");
    if (!socket.loopback) {
        daemon::write_all(err_fd, "tessivo-mcp: warning: " + socket.shown +
                                      " is not a loopback address and the server authenticates no one: "
                                      "put it behind a reverse proxy that does\n");
    }
    // One wait for both the connections (libmicrohttpd's epoll set) and
    // SIGTERM (systemctl stop) or SIGINT, taken as a descriptor so that one
    // arriving just before the wait cannot be missed.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    ::sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
    const int stop_fd = ::signalfd(-1, &stop_signals, SFD_CLOEXEC | SFD_NONBLOCK);
    const MHD_DaemonInfo* info = mhd->get_daemon_info(http_daemon, MHD_DAEMON_INFO_EPOLL_FD);
    const int wait_fd = ::epoll_create1(EPOLL_CLOEXEC);
    if (stop_fd < 0 || info == nullptr || wait_fd < 0) {
        daemon::write_all(err_fd, "tessivo-mcp: cannot set up the event loop\n");
        return 1;
    }
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.fd = info->epoll_fd;
    ::epoll_ctl(wait_fd, EPOLL_CTL_ADD, info->epoll_fd, &watch);
    watch.data.fd = stop_fd;
    ::epoll_ctl(wait_fd, EPOLL_CTL_ADD, stop_fd, &watch);

    for (;;) {
        std::int64_t wait_ms = server.end_overdue();
        if (server.take_closed()) wait_ms = 0;
        MHD_UNSIGNED_LONG_LONG library_ms = 0;
        if (mhd->get_timeout(http_daemon, &library_ms) == MHD_YES &&
            (wait_ms < 0 || library_ms < static_cast<MHD_UNSIGNED_LONG_LONG>(wait_ms))) {
            wait_ms = static_cast<std::int64_t>(std::min<MHD_UNSIGNED_LONG_LONG>(library_ms, INT32_MAX));
        }
        epoll_event ready[2];
        const int count = ::epoll_wait(wait_fd, ready, 2, static_cast<int>(std::min<std::int64_t>(wait_ms, INT32_MAX)));
        bool stop = false;
        for (int i = 0; i < count; ++i) stop = stop || ready[i].data.fd == stop_fd;
        if (stop) break;
        mhd->run(http_daemon);
    }
    mhd->stop_daemon(http_daemon);
    return 0;
}

}  // namespace tessivo::mcp::http
