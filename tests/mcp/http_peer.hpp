#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// tessivo-mcp --http as its clients meet it: a server process on a loopback
// port the system picks, and raw HTTP/1.1 over sockets, so that every byte
// of a request, its timing and its end are the test's to choose.
namespace tessivo::mcp_testing {

class HttpServer {
public:
    // Starts `tessivo-mcp --http 127.0.0.1:0` with these further arguments,
    // or, with `passed_socket`, hands it a listening socket as systemd does.
    explicit HttpServer(const std::vector<std::string>& extra_args = {}, bool passed_socket = false);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    unsigned port() const { return port_; }
    const std::string& banner() const { return banner_; }
    bool running() const;

private:
    int pid_ = -1;
    unsigned port_ = 0;
    std::string banner_;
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
