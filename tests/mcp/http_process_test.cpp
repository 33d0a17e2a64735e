// tessivo-mcp --http against raw HTTP/1.1: the rules of each status code and
// header, both eras with the same bytes as stdio, and what hostile or broken
// clients do to the connection limits and deadlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http_peer.hpp"
#include "mcp_session.hpp"

namespace tessivo::mcp_testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The id 7 and the power, 2 x 2 x 4 = 16 watts, are what the rules below look for in the replies.
const std::string kOhmCall =
    R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"ohm","arguments":{"current":2,"resistance":4},)" +
    kModernMeta + "}}";
const std::string kModernList = R"({"jsonrpc":"2.0","id":"a","method":"tools/list","params":{)" + kModernMeta + "}}";
// Without _meta the message belongs to the older revisions, where the version comes from the HTTP
// header. The ids 3 here and 4 in the next call tell pipelined and batched replies apart.
const std::string kLegacyList = R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})";
const std::string kLegacyCall =
    R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"roi","arguments":{"investment":1000,"revenue":1500}}})";

// What stdio answers the same message with, alone or after an initialize.
std::string stdio_answer(const std::string& message) { return split_lines(run_mcp({message}).out).at(0); }
// The older revisions need an initialize before other requests on stdio, so the message is sent
// after one for the given version.
std::string stdio_answer_in_session(const std::string& message, const std::string& version) {
    return split_lines(run_initialized({message}, version).out).at(0);
}

// Opens a fresh connection for the one request and closes it on return, so nothing carries over
// from one exchange to the next except the server's own state.
HttpResponse exchange(unsigned port, const std::string& request) {
    HttpConnection connection(port);
    connection.send(request);
    return connection.read_response();
}

// Each request's status, and a text its body holds (empty: no body at all).
struct Rule {
    const char* what;
    std::string request;
    int status;
    std::string body_holds;
};

// One server takes the whole table in order, so a row that upsets it also shows in the rows after
// it and in the final check that it still runs.
TEST(HttpProcess, EachStatusAndHeaderRule) {
    HttpServer server;
    const std::string initialize = initialize_line("2025-11-25");
    const std::string notification = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";
    // The encoded form wraps the base64 text between =?base64? and ?=, and the server has to
    // decode it before comparing it with the name in the body.
    const std::string call_name_b64 = "=?base64?b2ht?=";  // "ohm"
    // 9000 bytes in a single field is enough to pass the 8192-byte limit on the headers.
    const std::string big_field(9000, 'x');
    // Several rows break more than one rule, which pins the order of the checks. The foreign Host
    // row also lacks Mcp-Method, yet expects 403 and not the 400 of a header mismatch; a GET with
    // a foreign Host expects 403 before 405. The row declaring 1048577 bytes sends no body, so its
    // 413 must come from the header alone. A method not served is 404 for a modern request but 200
    // for an older one, with the same JSON-RPC code -32601 in both bodies.
    const std::vector<Rule> rules{
        {"a modern call", post(kOhmCall, modern_fields("tools/call", "ohm")), 200, R"("resultType":"complete")"},
        {"Mcp-Name in its base64 form", post(kOhmCall, modern_fields("tools/call", call_name_b64)), 200, "16 Watts(W)"},
        {"header names in any case, values with spaces around",
         post(kOhmCall, {{"mcp-protocol-version", "2026-07-28"}, {"MCP-METHOD", "  tools/call "}, {"mcp-name", " ohm  "}}),
         200, "16 Watts(W)"},
        {"a loopback Origin", post(kModernList, [] { auto f = modern_fields("tools/list"); f.emplace_back("Origin", "http://localhost:3000"); return f; }()), 200, R"("tools":[)"},
        {"Host localhost with a port", post(kModernList, [] { auto f = modern_fields("tools/list"); f.emplace_back("Host", "localhost:8765"); return f; }()), 200, R"("tools":[)"},
        {"Host [::1]", post(kModernList, [] { auto f = modern_fields("tools/list"); f.emplace_back("Host", "[::1]:1"); return f; }()), 200, R"("tools":[)"},
        {"a notification", post(notification), 202, ""},
        {"a stray response", post(R"({"jsonrpc":"2.0","id":1,"result":{}})"), 202, ""},
        {"GET", "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "POST only"},
        {"DELETE", "DELETE /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nMcp-Session-Id: x\r\n\r\n", 405, "POST only"},
        {"another path", "POST /other HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", 404, "/mcp"},
        {"a foreign Host", post(kModernList, {{"Host", "evil.example.com"}}), 403, "Host evil.example.com"},
        {"a foreign Host on GET too", "GET /mcp HTTP/1.1\r\nHost: evil.example.com\r\n\r\n", 403, "Forbidden"},
        {"a Host that only starts like localhost", post(kModernList, {{"Host", "localhost.evil.example.com"}}), 403, "Forbidden"},
        {"a foreign Origin", post(kModernList, {{"Origin", "http://evil.example.com"}}), 403, "Origin http://evil.example.com"},
        {"Origin null", post(kModernList, {{"Origin", "null"}}), 403, "Forbidden"},
        {"no Host (HTTP/1.0)", "POST /mcp HTTP/1.0\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", 400, "Host"},
        {"a text body", post(kModernList, {{"Content-Type", "text/plain"}}), 415, "application/json"},
        {"no Content-Type", post(kModernList, {{"Content-Type", ""}}), 415, "application/json"},
        {"JSON with a charset", post(kLegacyList, {{"Content-Type", "application/json; charset=utf-8"}, {"MCP-Protocol-Version", "2025-11-25"}}), 200, R"("tools":[)"},
        {"an Accept without JSON", post(kModernList, {{"Accept", "text/html"}}), 406, "application/json"},
        {"Accept */*", post(kLegacyList, {{"Accept", "*/*"}, {"MCP-Protocol-Version", "2025-06-18"}}), 200, R"("tools":[)"},
        {"headers over 8 KiB", post(kModernList, {{"X-Padding", big_field}}), 431, "8192"},
        {"a declared body over 1 MiB", "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 1048577\r\n\r\n", 413, "1048576"},
        {"Mcp-Method missing", post(kModernList, {{"MCP-Protocol-Version", "2026-07-28"}}), 400, R"("code":-32020)"},
        {"Mcp-Method not the body's", post(kModernList, modern_fields("prompts/list")), 400, R"("code":-32020)"},
        {"Mcp-Method in another case", post(kModernList, modern_fields("TOOLS/LIST")), 400, R"("code":-32020)"},
        {"Mcp-Name missing", post(kOhmCall, modern_fields("tools/call")), 400, R"("code":-32020)"},
        {"Mcp-Name not the body's", post(kOhmCall, modern_fields("tools/call", "roi")), 400, "'roi' does not match body value 'ohm'"},
        {"Mcp-Name not the resource's uri", post(R"({"jsonrpc":"2.0","id":1,"method":"resources/read","params":{"uri":"ui://tessivo/ohm.html",)" + kModernMeta + "}}", modern_fields("resources/read", "ui://tessivo/roi.html")), 400, R"("code":-32020)"},
        {"Mcp-Name missing for a resource", post(R"({"jsonrpc":"2.0","id":1,"method":"resources/read","params":{"uri":"ui://tessivo/ohm.html",)" + kModernMeta + "}}", modern_fields("resources/read")), 400, "Mcp-Name header is missing"},
        {"Mcp-Name base64 not decoding", post(kOhmCall, modern_fields("tools/call", "=?base64?b2h!?=")), 400, R"("code":-32020)"},
        {"MCP-Protocol-Version missing, _meta naming one", post(kModernList, {{"Mcp-Method", "tools/list"}}), 400, R"("code":-32020)"},
        {"MCP-Protocol-Version not _meta's", post(kModernList, {{"MCP-Protocol-Version", "2025-11-25"}, {"Mcp-Method", "tools/list"}}), 400, R"("code":-32020)"},
        {"_meta without a version", post(R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/clientCapabilities":{}}}})", modern_fields("tools/list")), 400, R"("code":-32602)"},
        {"_meta without capabilities", post(R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}}})", modern_fields("tools/list")), 400, R"("code":-32602)"},
        {"an id kept in the mismatch", post(kOhmCall, modern_fields("tools/list")), 400, R"("id":7)"},
        {"a revision not served", post(R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"1900-01-01","io.modelcontextprotocol/clientCapabilities":{}}}})",
                                       {{"MCP-Protocol-Version", "1900-01-01"}, {"Mcp-Method", "tools/list"}}), 400, R"("code":-32022)"},
        {"a method not served (modern)", post(R"({"jsonrpc":"2.0","id":1,"method":"prompts/list","params":{)" + kModernMeta + "}}", modern_fields("prompts/list")), 404, R"("code":-32601)"},
        {"a method not served (older)", post(R"({"jsonrpc":"2.0","id":1,"method":"prompts/list"})", {{"MCP-Protocol-Version", "2025-11-25"}}), 200, R"("code":-32601)"},
        {"an older header not served", post(kLegacyList, {{"MCP-Protocol-Version", "2019-01-01"}}), 400, R"("code":-32600)"},
        {"an older header not served, the body cut short: no id", post(R"({"jsonrpc":"2.0","id":5,"method":)", {{"MCP-Protocol-Version", "2019-01-01"}}), 400, R"(speaks"},"jsonrpc":"2.0"})"},
        {"not JSON", post(R"({"jsonrpc":)"), 400, R"("code":-32700)"},
        {"an empty body", post(""), 400, "empty"},
        {"a body not UTF-8", post("{\"a\":\"\xff\"}"), 400, "UTF-8"},
        {"a batch without the header: 2025-03-26", post("[" + kLegacyList + "," + notification + "]"), 200, R"([{"id":3)"},
        {"a batch under 2025-11-25", post("[" + kLegacyList + "]", {{"MCP-Protocol-Version", "2025-11-25"}}), 400, R"("code":-32600)"},
    };
    for (const Rule& rule : rules) {
        // Not const, because the header lookups below use operator[], which inserts an empty value
        // for a missing name and so turns an absent header into a plain mismatch.
        HttpResponse response = exchange(server.port(), rule.request);
        EXPECT_EQ(response.status, rule.status) << rule.what << ": " << response.body;
        // An empty text needs its own branch: searching for it would succeed in any body, while
        // these rows demand that there is no body and no content type.
        if (rule.body_holds.empty()) {
            EXPECT_EQ(response.body, "") << rule.what;
            EXPECT_EQ(response.headers.count("content-type"), 0u) << rule.what;
        } else {
            EXPECT_NE(response.body.find(rule.body_holds), std::string::npos) << rule.what << ": " << response.body;
            EXPECT_EQ(response.headers["content-type"], "application/json") << rule.what;
        }
        // HTTP requires a 405 to name the allowed methods.
        if (rule.status == 405) {
            EXPECT_EQ(response.headers["allow"], "POST") << rule.what;
        }
        // The server keeps no sessions, so no reply may hand out an id, not even the one to the
        // DELETE that sends one.
        EXPECT_EQ(response.headers.count("mcp-session-id"), 0u) << rule.what;
    }
    EXPECT_TRUE(server.running());
}

TEST(HttpProcess, RepliesAreStdiosBytesInBothEras) {
    HttpServer server;
    // The bodies are compared as whole strings, so a change in key order, spacing or id on one
    // transport alone fails here.
    EXPECT_EQ(exchange(server.port(), post(kOhmCall, modern_fields("tools/call", "ohm"))).body, stdio_answer(kOhmCall));
    EXPECT_EQ(exchange(server.port(), post(kModernList, modern_fields("tools/list"))).body, stdio_answer(kModernList));
    const std::string discover = R"({"jsonrpc":"2.0","id":1,"method":"server/discover","params":{)" + kModernMeta + "}}";
    EXPECT_EQ(exchange(server.port(), post(discover, modern_fields("server/discover"))).body, stdio_answer(discover));
    for (const std::string version : {"2025-11-25", "2025-06-18", "2025-03-26"}) {
        const std::string initialize = initialize_line(version);
        // Sent without a version header, as the client has not yet agreed on a version; the body
        // alone names the one it asks for.
        const HttpResponse opened = exchange(server.port(), post(initialize));
        EXPECT_EQ(opened.status, 200);
        EXPECT_EQ(opened.body, stdio_answer(initialize)) << version;
        // No session: each later request is answered from its header alone.
        for (const std::string& message : {kLegacyList, kLegacyCall}) {
            // The session id was not issued by the server. The request must be answered as if it
            // were absent, with the version header alone choosing the revision.
            const HttpResponse answered =
                exchange(server.port(), post(message, {{"MCP-Protocol-Version", version}, {"Mcp-Session-Id", "made-up"}}));
            EXPECT_EQ(answered.body, stdio_answer_in_session(message, version)) << version << " " << message;
        }
    }
}

TEST(HttpProcess, ExtraHostsAndOriginsByTheirFlags) {
    HttpServer server({"--allow-host", "mcp.example.com", "--allow-origin", "https://app.example.com"});
    Fields fields = modern_fields("tools/list");
    // The flag gave the name in lower case and without a port, so this passes only if the Host is
    // matched without regard to case or port.
    fields.emplace_back("Host", "MCP.example.com:443");
    fields.emplace_back("Origin", "https://app.example.com");
    EXPECT_EQ(exchange(server.port(), post(kModernList, fields)).status, 200);
    // The last field is the Origin, as it was added last. The new value starts with the allowed
    // origin, so a comparison by prefix would wrongly let it through.
    fields.back().second = "https://app.example.com.evil.example";
    EXPECT_EQ(exchange(server.port(), post(kModernList, fields)).status, 403);
}

TEST(HttpProcess, BodyLimitAtOneMebibyteEitherSide) {
    HttpServer server;
    // A request padded with white space to exactly the length.
    const auto padded = [](std::size_t length) { return kLegacyList + std::string(length - kLegacyList.size(), ' '); };
    const Fields older{{"MCP-Protocol-Version", "2025-11-25"}};
    // White space after the JSON value is valid, so the padded request still parses. The limit is
    // inclusive: 1048576 bytes pass and one more is refused.
    EXPECT_EQ(exchange(server.port(), post(padded(1048575), older)).status, 200);
    EXPECT_EQ(exchange(server.port(), post(padded(1048576), older)).status, 200);
    HttpConnection over(server.port());
    // The server may refuse on the declared length and close before the whole body is sent. send()
    // then returns quietly, and the answer can still be read.
    over.send(post(padded(1048577), older));
    EXPECT_EQ(over.read_response().status, 413);
    // Sent without a length, the body is refused once it grows past the limit.
    HttpConnection chunked(server.port());
    chunked.send("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk(65536, ' ');
    char size[16];
    // Chunk sizes are written in hexadecimal: 65536 becomes "10000" and its line end, well within
    // the 16 characters.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    // Sixteen chunks make 16 x 65536 = 1048576 bytes, exactly the limit; the seventeenth brings
    // the total to 1114112 and must trigger the refusal.
    for (int i = 0; i < 17; ++i) chunked.send(size + chunk + "\r\n");
    chunked.send("0\r\n\r\n");
    EXPECT_EQ(chunked.read_response().status, 413);
    // A normal request after the refusals shows that they did not harm the server.
    EXPECT_EQ(exchange(server.port(), post(kLegacyList, older)).status, 200);
}

TEST(HttpProcess, KeepAliveAndPipelinedRequestsInOrder) {
    HttpServer server;
    HttpConnection connection(server.port());
    const Fields older{{"MCP-Protocol-Version", "2025-11-25"}};
    // Each response is read before the next request goes out, so this covers reuse of the
    // connection without pipelining.
    for (int i = 0; i < 3; ++i) {
        connection.send(post(kLegacyList, older));
        EXPECT_EQ(connection.read_response().status, 200) << "request " << i << " on one connection";
    }
    // Three requests in one write: three responses, in their order.
    const std::string second = R"({"jsonrpc":"2.0","id":"second","method":"ping"})";
    // The ids run 4, "second", 3, so replies that came back sorted or in order of completion would
    // be noticed.
    connection.send(post(kLegacyCall, older) + post(second, older) + post(kLegacyList, older));
    // read_response() takes one response from the buffer and leaves the rest, so three calls give
    // the three replies in the order they arrived.
    EXPECT_NE(connection.read_response().body.find(R"("id":4)"), std::string::npos);
    EXPECT_NE(connection.read_response().body.find(R"("id":"second")"), std::string::npos);
    EXPECT_NE(connection.read_response().body.find(R"("id":3)"), std::string::npos);
}

TEST(HttpProcess, IdleAndDrippingConnectionsEndAtTheDeadline) {
    HttpServer server;
    // This connection sends nothing at all. It is opened before the dripping one, so its time is
    // up no later than the other's if both have the same deadline.
    HttpConnection idle(server.port());
    HttpConnection dripping(server.port());
    const std::string request = post(kLegacyList, {{"MCP-Protocol-Version", "2025-11-25"}});
    const auto start = std::chrono::steady_clock::now();
    // One byte a second keeps every read short of the idle timeout, never
    // bringing the request whole within the deadline.
    bool ended = false;
    // closed_by_server() both checks for the end and paces the loop, waiting up to a second after
    // each byte. The 14 bytes sent at most are "POST /mcp HTTP", so not even the request line is
    // finished.
    for (std::size_t i = 0; i < 14 && !ended; ++i) {
        dripping.send(request.substr(i, 1));
        ended = dripping.closed_by_server(1000);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ended) << "a dripping client was still connected after 14 s";
    // The lower bound shows that the connection was ended by the deadline for the whole request
    // and not cut off soon after it opened.
    EXPECT_GE(took, std::chrono::seconds(9));
    // The loop above has already used up most of the idle connection's time, so three more seconds
    // are enough.
    EXPECT_TRUE(idle.closed_by_server(3000)) << "an idle connection outlived the deadline";
    EXPECT_EQ(exchange(server.port(), request).status, 200);
}

TEST(HttpProcess, ThreeHundredConnectionsAtOnce) {
    HttpServer server;
    const std::string request = post(kLegacyList, {{"MCP-Protocol-Version", "2025-11-25"}});
    // Held by pointer because a connection can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<HttpConnection>> connections;
    for (int i = 0; i < 300; ++i) {
        // Connecting succeeds before the server accepts, since the kernel completes the handshake
        // and queues the connection. The request sent next waits in the socket buffer.
        connections.push_back(std::make_unique<HttpConnection>(server.port()));
        connections.back()->send(request);
    }
    // 256 are served; the rest wait, queued, until served ones close.
    std::vector<std::size_t> waiting;
    int answered = 0;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // While fewer than 256 have answered, a reply is given up to 5 seconds. After that the
        // other 44 should stay silent, and at 20 ms each they cost under a second instead of 220
        // seconds.
        if (connections[i]->read_response(answered < 256 ? 5000 : 20).status == 200) {
            ++answered;
        } else {
            waiting.push_back(i);
        }
    }
    EXPECT_EQ(answered, 256);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // Closing the served connections frees their places. The waiting ones are skipped, as they
        // must stay open to receive their replies.
        if (std::find(waiting.begin(), waiting.end(), i) == waiting.end()) connections[i]->close();
    }
    // Nothing is sent again: the requests went out in the first loop, and the read that timed out
    // left the connection usable.
    for (const std::size_t i : waiting) EXPECT_EQ(connections[i]->read_response().status, 200) << "connection " << i;
    EXPECT_TRUE(server.running());
}

TEST(HttpProcess, ClientsThatVanishMidRequest) {
    HttpServer server;
    const std::string request = post(kLegacyCall, {{"MCP-Protocol-Version", "2025-11-25"}});
    // The cuts fall after "POST /mcp ", after the complete headers with no body, five bytes short
    // of the full body, and at the end. The last one is a whole request whose client leaves
    // without reading the reply.
    for (const std::size_t cut : {std::size_t{10}, request.find("\r\n\r\n") + 4, request.size() - 5, request.size()}) {
        HttpConnection vanishing(server.port());
        vanishing.send(request.substr(0, cut));
        vanishing.close();  // at the cut, or with its response unread
    }
    // A full exchange comes before the process check, so a server that is alive but stuck on a
    // vanished client fails too.
    EXPECT_EQ(exchange(server.port(), request).status, 200);
    EXPECT_TRUE(server.running());
}

TEST(HttpProcess, SocketPassedBySystemd) {
    HttpServer server(HttpServerOptions{{}, true, {}});
    // The command line named port 1 while the passed socket has a port picked by the system, so
    // ":1/" in the banner would mean that the argument was used and the socket ignored.
    EXPECT_EQ(server.banner().find(":1/"), std::string::npos) << server.banner();
    // The reply shows that the inherited socket is really being served, beyond being named in the
    // banner.
    EXPECT_EQ(exchange(server.port(), post(kModernList, modern_fields("tools/list"))).status, 200);
}

TEST(HttpProcess, CommandLine) {
    // Status 64 goes with arguments that are rejected as such, and 1 with a valid address that
    // cannot be listened on. 65536 is one past the highest port, and "::1:80" has an IPv6 host
    // without brackets, which leaves the split between host and port unclear. The address in the
    // last row is from a block reserved for documentation, so a machine should not have it and the
    // bind fails.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;  // on standard output for 0, else on standard error
    } cases[] = {
        {{"--help"}, 0, "--http [HOST:]PORT"},
        {{"-v"}, 0, "tessivo-mcp 2.1.0\n"},
        {{"--http"}, 64, "tessivo-mcp: --http needs a value (see --help)\n"},
        {{"--http", "localhost"}, 64, "--http takes [HOST:]PORT"},
        {{"--http", "::1:80"}, 64, "--http takes [HOST:]PORT"},
        {{"--http", "65536"}, 64, "--http takes [HOST:]PORT"},
        {{"--allow-host", "a.example"}, 64, "--allow-host and --allow-origin need --http"},
        {{"--stdio"}, 64, "unknown argument: --stdio"},
        {{"--http", "192.0.2.1:8765"}, 1, "tessivo-mcp: cannot listen on 192.0.2.1:8765"},
    };
    for (const auto& c : cases) {
        tessivo::testing::ProcessOptions options;
        options.args = c.args;
        const auto result = tessivo::testing::run_process(mcp_binary(), options);
        EXPECT_EQ(result.exit_code, c.status) << c.args.front();
        // Help and version text belong on standard output and errors on standard error; looking in
        // one stream makes a message sent to the wrong one fail.
        const std::string& said = c.status == 0 ? result.out : result.err;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.args.front() << ": " << said;
    }
}

}  // namespace
}  // namespace tessivo::mcp_testing
