// initialize and what comes before it: version negotiation, server info, and
// the error for requests of neither era (no initialize, no version in _meta).
#include "mcp_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::instructions;
using tessivo::mcp_testing::kCapabilities;
using tessivo::mcp_testing::run_mcp;
using tessivo::mcp_testing::split_lines;
using tessivo::testing::ProcessResult;

std::string initialize_response(const std::string& id, const std::string& version) {
    return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{"capabilities":)" + kCapabilities + R"(,"instructions":")" +
           instructions() + R"(","protocolVersion":")" + version +
           R"(","serverInfo":)" + tessivo::mcp_testing::server_info(version) + "}}";
}

// Never -32002: 2026-07-28 forbids it, and the request may be of that era.
const std::string kNoEra =
    R"({"error":{"code":-32602,"message":"Invalid params: name io.modelcontextprotocol/protocolVersion in _meta, )"
    R"(or send initialize first"},"id":1,"jsonrpc":"2.0"})";

TEST(McpLifecycle, NegotiatesTheRequestedVersionOrOffersTheNewest) {
    struct Case {
        std::string requested, answered;
    };
    const std::vector<Case> cases = {
        {"2025-11-25", "2025-11-25"}, {"2025-06-18", "2025-06-18"}, {"2025-03-26", "2025-03-26"},
        {"2024-11-05", "2024-11-05"}, {"2024-10-07", "2025-11-25"}, {"2099-01-01", "2025-11-25"},
        {"", "2025-11-25"},           {"2025-06-18 ", "2025-11-25"},
        // A revision without the handshake is never a session's.
        {"2026-07-28", "2025-11-25"},
    };
    for (const Case& c : cases) {
        ProcessResult result = run_mcp({initialize_line(c.requested, R"("init")")});
        EXPECT_EQ(result.out, initialize_response(R"("init")", c.answered) + "\n") << "requested " << c.requested;
    }
}

TEST(McpLifecycle, OnlyInitializeAndPingWithoutAVersionBeforeInitialize) {
    ProcessResult result = run_mcp({
        R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})",
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"roi"}})",
        R"({"jsonrpc":"2.0","id":1,"method":"no/such/method"})",
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
        R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
        initialize_line("2025-03-26", "2"),
        R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"roi"}})",
    });
    std::vector<std::string> lines = split_lines(result.out);
    ASSERT_EQ(lines.size(), 6u) << result.out;
    EXPECT_EQ(lines[0], kNoEra);
    EXPECT_EQ(lines[1], kNoEra);
    EXPECT_EQ(lines[2],
              R"({"error":{"code":-32601,"message":"Method not found: no/such/method"},"id":1,"jsonrpc":"2.0"})");
    EXPECT_EQ(lines[3], R"({"id":1,"jsonrpc":"2.0","result":{}})");
    EXPECT_EQ(lines[4], initialize_response("2", "2025-03-26"));
    EXPECT_EQ(lines[5].rfind(R"({"id":3,"jsonrpc":"2.0","result":{"content":)", 0), 0u) << lines[5];
}

TEST(McpLifecycle, InitializeWithoutAVersionFailsAndLeavesTheSessionUninitialized) {
    const std::string bad_version =
        R"({"error":{"code":-32602,"message":"Invalid params: protocolVersion must be a string"},"id":1,"jsonrpc":"2.0"})";
    ProcessResult result = run_mcp({
        R"({"jsonrpc":"2.0","id":1,"method":"initialize"})",
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})",
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":20250618}})",
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":["2025-06-18"]})",
        R"({"jsonrpc":"2.0","method":"initialize","params":{"protocolVersion":"2025-06-18"}})",
        R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})",
        initialize_line("2025-06-18", "2"),
    });
    std::vector<std::string> lines = split_lines(result.out);
    ASSERT_EQ(lines.size(), 6u) << result.out;
    EXPECT_EQ(lines[0], bad_version);
    EXPECT_EQ(lines[1], bad_version);
    EXPECT_EQ(lines[2], bad_version);
    EXPECT_EQ(lines[3],
              R"({"error":{"code":-32602,"message":"Invalid params: params must be an object"},"id":1,"jsonrpc":"2.0"})");
    // The initialize notification above did nothing.
    EXPECT_EQ(lines[4], kNoEra);
    EXPECT_EQ(lines[5], initialize_response("2", "2025-06-18"));
}

}  // namespace
