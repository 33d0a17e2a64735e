#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// tessivo-mcp --http as its clients meet it: a server process on a loopback
// port the system picks, and raw HTTP/1.1 over sockets, so that every byte
// of a request, its timing and its end are the test's to choose.
namespace tessivo::mcp_testing {

struct HttpServerOptions {
    std::vector<std::string> extra_args;  // after --http 127.0.0.1:0
    bool passed_socket = false;           // a listening socket handed over as systemd does
    std::vector<std::string> env;         // NAME=value entries added to its environment
};

class HttpServer {
public:
    // Starts `tessivo-mcp --http 127.0.0.1:0` and reads its first line of
    // standard error; throws if that names no port, unless `may_fail`.
    explicit HttpServer(HttpServerOptions options = {}, bool may_fail = false);
    explicit HttpServer(const std::vector<std::string>& extra_args, bool passed_socket = false)
        : HttpServer(HttpServerOptions{extra_args, passed_socket, {}}) {}
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    unsigned port() const { return port_; }  // 0 when it did not start
    const std::string& banner() const { return banner_; }
    // What it wrote to standard error before its banner (all of it, if it did not start).
    const std::string& start_error() const { return start_error_; }
    bool running() const;
    // Sends SIGTERM (if it started) and waits: the exit status, or 128 + the signal that ended it.
    int stop();

private:
    int pid_ = -1;
    unsigned port_ = 0;
    std::string banner_;
    std::string start_error_;
    mutable int status_ = -1;  // once it has ended
};

struct HttpResponse {
    int status = 0;  // 0: the connection ended before a whole response
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class HttpConnection {
public:
    explicit HttpConnection(unsigned port);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void send(std::string_view bytes);
    // The next response; status 0 when the connection ends or nothing
    // whole arrives within the time.
    HttpResponse read_response(int timeout_ms = 10000);
    // Whether the server has closed the connection, waiting up to the time.
    bool closed_by_server(int timeout_ms);
    void close();

private:
    int fd_ = -1;
    std::string pending_;
    bool read_more(int timeout_ms);
};

// A POST to /mcp with a Host of 127.0.0.1 and a JSON body, and these fields
// after the defaults (Content-Type, Accept); a field given with an empty
// value is left out.
std::string post(std::string_view body, const std::vector<std::pair<std::string, std::string>>& fields = {});

// The fields a 2026-07-28 client sends for a method, and the _meta it names.
std::vector<std::pair<std::string, std::string>> modern_fields(const std::string& method, const std::string& name = {});
inline const std::string kModernMeta =
    R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}})";

}  // namespace tessivo::mcp_testing
