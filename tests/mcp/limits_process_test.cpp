// tessivo-mcp under hostile sizes: a message past the limit, and huge
// messages below it, whether the server skips their bulk or echoes it.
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

const std::string kOhmCall =
    R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ohm","arguments":{"current":2,)"
    R"("resistance":4,"pad":[0)";

// A tools/call of ohm whose arguments end in an array of zeros, of `size` bytes in all.
std::string call_of_size(std::size_t size) {
    std::string line = kOhmCall;
    line.reserve(size);
    while (line.size() + 2 + 4 <= size) line += ",0";
    line += "]}}}";
    return line;
}

TEST(McpLimits, MessageOverTheLimitGetsAnErrorWithoutIdAndTheServerGoesOn) {
    std::string over = call_of_size(kLimit + 100);
    auto result = run_initialized({over, kPing, over.substr(0, kLimit + 1)});
    EXPECT_EQ(result.out,
              R"({"error":{"code":-32600,"message":"Invalid Request: message too long: the limit is 67108864 bytes"},)"
              R"("jsonrpc":"2.0"})"
              "\n" +
                  kPong + "\n" +
                  R"({"error":{"code":-32600,"message":"Invalid Request: message too long: the limit is 67108864 bytes"},)"
                  R"("jsonrpc":"2.0"})"
                  "\n");
    EXPECT_EQ(result.exit_code, 0);
}

// A message of about 50 MB: `head`, `unit` as often as fits, `tail`. Its
// response is `response_head`, the repeated units when the server echoes
// them, and `response_tail`.
struct HugeMessage {
    const char* what;
    const char* version;
    std::string head, unit, tail;
    bool echoed;
    std::string response_head, response_tail;
};

const std::string kOhmResult =
    R"x({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"{\"current\":\"2 Amps(A)\",\"power\":\"16 Watts(W)\",)x"
    R"x(\"resistance\":\"4 Ohms(Ω)\",\"tool\":\"ohm\",\"voltage\":\"8 Volts(V)\"}","type":"text"}],)x"
    R"x("structuredContent":{"current":"2 Amps(A)","power":"16 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm",)x"
    R"x("voltage":"8 Volts(V)"}}})x";

const HugeMessage kHugeMessages[] = {
    {"arguments holding zeros", "2025-06-18", kOhmCall, ",0", "]}}}", false, kOhmResult, ""},
    {"arguments holding texts", "2025-06-18", kOhmCall, R"(,"xxxxxx")", "]}}}", false, kOhmResult, ""},
    {"a text id", "2025-06-18", R"({"jsonrpc":"2.0","method":"ping","id":")", "x", R"("})", true, R"({"id":")",
     R"(","jsonrpc":"2.0","result":{}})"},
    {"a numeric id", "2025-06-18", R"({"jsonrpc":"2.0","method":"ping","id":1)", "0", "}", true, R"({"id":1)",
     R"(,"jsonrpc":"2.0","result":{}})"},
    {"a method name", "2025-06-18", R"({"jsonrpc":"2.0","id":1,"method":")", "x", R"("})", true,
     R"({"error":{"code":-32601,"message":"Method not found: )", R"("},"id":1,"jsonrpc":"2.0"})"},
    {"a tool name", "2025-11-25", R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")", "x",
     R"("}})", true, R"({"error":{"code":-32602,"message":"Unknown tool: )", R"("},"id":1,"jsonrpc":"2.0"})"},
    {"a protocol version in _meta", "2025-11-25",
     R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":")",
     "x", R"("}}})", true, R"({"error":{"code":-32022,"data":{"requested":")",
     R"(","supported":["2026-07-28"]},"message":"Unsupported protocol version"},"id":1,"jsonrpc":"2.0"})"},
    {"a batch of zeros", "2025-03-26", "[0", ",0", "]", false,
     R"({"error":{"code":-32600,"message":"Invalid Request: a batch may hold at most 256 messages"},)"
     R"("jsonrpc":"2.0"})",
     ""},
};

TEST(McpLimits, HugeMessagesBelowTheLimitCostAtMostTwiceTheirLength) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' memory overhead hides the server's";
    constexpr std::size_t kSize = 50 * 1000 * 1000;
    for (const HugeMessage& huge : kHugeMessages) {
        SCOPED_TRACE(huge.what);
        std::string units;
        const std::size_t count = (kSize - huge.head.size() - huge.tail.size()) / huge.unit.size();
        units.reserve(count * huge.unit.size());
        for (std::size_t i = 0; i < count; ++i) units += huge.unit;

        Conversation peer(mcp_binary(), {});
        peer.send(initialize_line(huge.version) + "\n" + huge.head + units + huge.tail + "\n");
        bool ok = false;
        peer.read_line(ok);
        ASSERT_TRUE(ok);
        const std::string response = peer.read_line(ok, 60'000);
        const std::string expected = huge.response_head + (huge.echoed ? units : "") + huge.response_tail;
        // Not EXPECT_EQ: a failure would print 100 MB.
        EXPECT_TRUE(response == expected) << response.substr(0, 300) << " ... " << response.size() << " bytes";
        const std::size_t message_size = huge.head.size() + units.size() + huge.tail.size();
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * message_size + 8 * 1024 * 1024));
        std::printf("%s: %zu bytes, peak %ld KiB\n", huge.what, message_size, peak_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

}  // namespace
