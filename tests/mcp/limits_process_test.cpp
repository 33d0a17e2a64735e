// tessivo-mcp under hostile sizes: a message past the limit, and huge
// messages below it whose bulk the server does not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mcp_session.hpp"
#include "sanitized.hpp"

namespace {

using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::mcp_binary;
using tessivo::mcp_testing::run_initialized;
using tessivo::testing::Conversation;

using tessivo::testing::kSanitized;

constexpr std::size_t kLimit = 64 * 1024 * 1024;
const std::string kPing = R"({"jsonrpc":"2.0","id":9,"method":"ping"})";
const std::string kPong = R"({"id":9,"jsonrpc":"2.0","result":{}})";

// A tools/call of ohm whose arguments end in a member `pad` holding `pad_json`, of `size` bytes in all.
std::string call_of_size(std::size_t size, char fill) {
    const std::string head =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ohm","arguments":{"current":2,)"
        R"("resistance":4,"pad":[0)";
    std::string line = head;
    line.reserve(size);
    const std::string step = fill == '0' ? ",0" : ",\"" + std::string(6, fill) + "\"";
    while (line.size() + step.size() + 4 <= size) line += step;
    line += "]}}}";
    return line;
}

TEST(McpLimits, MessageOverTheLimitGetsAnErrorWithNullIdAndTheServerGoesOn) {
    std::string over = call_of_size(kLimit + 100, '0');
    auto result = run_initialized({over, kPing, over.substr(0, kLimit + 1)});
    EXPECT_EQ(result.out,
              R"({"error":{"code":-32600,"message":"Invalid Request: message too long: the limit is 67108864 bytes"},)"
              R"("id":null,"jsonrpc":"2.0"})"
              "\n" +
                  kPong + "\n" +
                  R"({"error":{"code":-32600,"message":"Invalid Request: message too long: the limit is 67108864 bytes"},)"
                  R"("id":null,"jsonrpc":"2.0"})"
                  "\n");
    EXPECT_EQ(result.exit_code, 0);
}

TEST(McpLimits, HugeMessagesBelowTheLimitCostAtMostTwiceTheirLength) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' memory overhead hides the server's";
    for (char fill : {'0', 'x'}) {
        const std::string call = call_of_size(50 * 1000 * 1000, fill);
        Conversation peer(mcp_binary(), {});
        peer.send(initialize_line("2025-06-18") + "\n" + call + "\n");
        bool ok = false;
        peer.read_line(ok);
        ASSERT_TRUE(ok);
        const std::string response = peer.read_line(ok, 60'000);
        EXPECT_NE(response.find(R"x("structuredContent":{"current":"2 Amps(A)")x"), std::string::npos) << response;
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * call.size() + 8 * 1024 * 1024)) << fill;
        std::printf("pad of '%c': %zu bytes, peak %ld KiB\n", fill, call.size(), peak_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

}  // namespace
