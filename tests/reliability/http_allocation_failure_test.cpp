// tessivo-mcp --http with its N-th allocation failing, once or from then on,
// for every N that a mixed series of requests makes it take (the 500 reply
// naming the request's id once that was read, as stdio's does). No run ends by
// a signal; each ends with status 0 at SIGTERM, or with 1 and a line when
// memory fails it while it starts (127 and the C library's line when that
// is thread-local storage for libmicrohttpd, loaded then). Every reply is the right one, the 500
// out-of-memory reply, or a connection closed without one; and after a
// single failure the server serves the next request right.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "http_peer.hpp"
#include "sanitized.hpp"

namespace {

using namespace tessivo::mcp_testing;

// The reply when memory runs out, with the request's id once it was read, as stdio has it.
const std::string kOutOfMemoryHead =
    R"({"error":{"code":-32603,"message":"Internal error: out of memory while serving this message"},)";
bool is_out_of_memory(const HttpResponse& reply, const HttpResponse& expected) {
    if (reply.status != 500 || reply.body.rfind(kOutOfMemoryHead, 0) != 0) return false;
    const std::string rest = reply.body.substr(kOutOfMemoryHead.size());
    if (rest == R"("jsonrpc":"2.0"})") return true;
    // Else the id the right reply carries.
    const std::size_t id_at = expected.body.find("\"id\":");
    if (id_at == std::string::npos) return false;
    const std::size_t id_end = expected.body.find(",\"jsonrpc\"", id_at);
    return rest == expected.body.substr(id_at, id_end - id_at) + R"(,"jsonrpc":"2.0"})";
}

std::vector<std::string> requests() {
    const std::string older = "2025-03-26";
    const std::string ohm =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ohm","arguments":{"current":2,"resistance":4},)" +
        kModernMeta + "}}";
    const std::string list = R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})";
    return {
        post(ohm, modern_fields("tools/call", "ohm")),
        post(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2025-03-26","capabilities":{}}})"),
        post(list, {{"MCP-Protocol-Version", older}}),
        post("[" + list + R"(,{"jsonrpc":"2.0","id":"b","method":"ping"},{"jsonrpc":"2.0","method":"notifications/x"}])"),
        post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"),
        post(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"roi","arguments":{"investment":"1"}}})",
             {{"MCP-Protocol-Version", "2025-11-25"}}),
        post("{"),
        "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
        post(ohm, modern_fields("tools/call", "roi")),
        // Long enough to make the body buffer grow.
        post(list + std::string(200000, ' '), {{"MCP-Protocol-Version", older}}),
    };
}

struct SweepRun {
    std::vector<HttpResponse> replies;  // status 0: no reply, the connection closed
    HttpResponse after[2];               // a last request on a new connection, twice
    int exit_status = -1;
    unsigned long allocations = 0;
    bool started = false;
    std::string start_error;  // standard error before the banner
};

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

SweepRun run(unsigned long fail_at, bool from_then_on) {
    const std::string count_path = ::testing::TempDir() + "tessivo_http_allocations_" + std::to_string(::getpid());
    SweepRun outcome;
    {
        HttpServer server({{}, false,
                           {std::string("LD_PRELOAD=") + FAILING_ALLOCATOR, "TESSIVO_FAIL_ALLOCATION=" + std::to_string(fail_at),
                            std::string("TESSIVO_FAIL_FROM_THEN_ON=") + (from_then_on ? "1" : "0"),
                            "TESSIVO_ALLOCATION_COUNT=" + count_path}},
                          true);
        outcome.start_error = server.start_error();
        outcome.started = server.port() != 0;
        if (outcome.started) {
            std::unique_ptr<HttpConnection> connection;
            for (const std::string& request : requests()) {
                if (!connection) connection = std::make_unique<HttpConnection>(server.port());
                connection->send(request);
                outcome.replies.push_back(connection->read_response(5000));
                // A refusal before the body was read, or a reply lost, ends the connection.
                if (outcome.replies.back().status == 0 || outcome.replies.back().headers["connection"] == "close") {
                    connection.reset();
                }
            }
            // Twice, on new connections: a failure may cost the first its reply.
            for (HttpResponse& after : outcome.after) {
                HttpConnection last(server.port());
                last.send(requests().front());
                after = last.read_response(5000);
            }
        }
        outcome.exit_status = server.stop();
    }
    const std::string count = read_file(count_path);
    outcome.allocations = count.empty() ? 0 : std::stoul(count);
    std::remove(count_path.c_str());
    return outcome;
}

bool same(const HttpResponse& a, const HttpResponse& b) { return a.status == b.status && a.body == b.body; }

TEST(HttpAllocationFailure, EveryAllocationFailingInTurnCostsAtMostReplies) {
    if (tessivo::testing::kSanitized) GTEST_SKIP() << "the sanitizers' allocator must come first";
    const SweepRun clean = run(0, false);
    ASSERT_TRUE(clean.started) << clean.start_error;
    ASSERT_EQ(clean.exit_status, 0);
    ASSERT_GT(clean.allocations, 0u);
    for (const HttpResponse& reply : clean.replies) ASSERT_NE(reply.status, 0);
    ASSERT_TRUE(same(clean.after[0], clean.after[1]) && clean.after[0].status == 200) << clean.after[0].body;

    std::size_t runs = 0, wrong = 0, not_started = 0, with_errors = 0, naming_id = 0;
    for (const bool from_then_on : {false, true}) {
        for (unsigned long n = 1; n <= clean.allocations + 1; ++n) {
            const SweepRun failed = run(n, from_then_on);
            ++runs;
            std::string why;
            if (failed.exit_status >= 128) why = "ended by signal " + std::to_string(failed.exit_status - 128);
            if (!failed.started) {
                ++not_started;
                // Its own line and status 1; or the C library's, which ends a
                // process whose thread-local storage cannot be had while
                // libmicrohttpd is loaded.
                const std::string& said = failed.start_error;
                const bool own = failed.exit_status == 1 && said.find("tessivo-mcp: ") != std::string::npos;
                const bool loader = failed.exit_status == 127 &&
                                    said.find("cannot allocate memory for thread-local data") != std::string::npos;
                if (!own && !loader) {
                    why = "did not start, status " + std::to_string(failed.exit_status) + ": " + said;
                }
            } else {
                if (failed.exit_status != 0) why = "status " + std::to_string(failed.exit_status) + " at SIGTERM";
                std::vector<HttpResponse> replies = failed.replies;
                std::vector<HttpResponse> expected = clean.replies;
                replies.insert(replies.end(), std::begin(failed.after), std::end(failed.after));
                expected.insert(expected.end(), std::begin(clean.after), std::end(clean.after));
                std::size_t lost_here = 0;
                for (std::size_t i = 0; i < replies.size(); ++i) {
                    const HttpResponse& reply = replies[i];
                    const bool lost = reply.status == 0 || is_out_of_memory(reply, expected[i]);
                    lost_here += lost;
                    naming_id += lost && reply.status == 500 && reply.body.find("\"id\":") != std::string::npos;
                    if (!lost && !same(reply, expected[i])) {
                        why = "request " + std::to_string(i) + ": " + std::to_string(reply.status) + " " + reply.body;
                    }
                }
                with_errors += lost_here;
                // One failed allocation costs one reply at most: the server serves on.
                if (!from_then_on && lost_here > 1) why = std::to_string(lost_here) + " replies lost to one failure";
            }
            if (!why.empty() && ++wrong <= 5) {
                ADD_FAILURE() << (from_then_on ? "from allocation " : "allocation ") << n << " of " << clean.allocations
                              << ": " << why;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    std::printf("tessivo-mcp --http: %lu allocations, %zu runs: %zu ended while starting, %zu replies lost "
                "(%zu of them 500 replies naming their request's id), %zu wrong\n",
                clean.allocations, runs, not_started, with_errors, naming_id, wrong);
}

}  // namespace
