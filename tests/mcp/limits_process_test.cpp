// tessivo-mcp under hostile sizes: a message past the limit, and huge
// messages below it, whether the server skips their bulk or echoes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "mcp_session.hpp"
#include "sanitized.hpp"

namespace {

using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::mcp_binary;
using tessivo::mcp_testing::run_initialized;
using tessivo::testing::Conversation;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;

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

// The pad is no argument of ohm: named, and nothing of it copied.
const std::string kPadRefused =
    R"x({"error":{"code":-32602,"message":"Invalid arguments: unknown argument \"pad\" (ohm takes \"power\", )x"
    R"x(\"current\", \"resistance\", \"voltage\")"},"id":1,"jsonrpc":"2.0"})x";

const HugeMessage kHugeMessages[] = {
    {"arguments holding zeros", "2025-06-18", kOhmCall, ",0", "]}}}", false, kPadRefused, ""},
    {"arguments holding texts", "2025-06-18", kOhmCall, R"(,"xxxxxx")", "]}}}", false, kPadRefused, ""},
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
        peer.send(initialize_line(huge.version) + "\n");
        bool ok = false;
        peer.read_line(ok);
        ASSERT_TRUE(ok);
        const long idle_kib = peer.status_kib("VmRSS");
        peer.send(huge.head + units + huge.tail + "\n");
        const std::string response = peer.read_line(ok, 60'000);
        const std::string expected = huge.response_head + (huge.echoed ? units : "") + huge.response_tail;
        // Not EXPECT_EQ: a failure would print 100 MB.
        EXPECT_TRUE(response == expected) << response.substr(0, 300) << " ... " << response.size() << " bytes";
        const std::size_t message_size = huge.head.size() + units.size() + huge.tail.size();
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * message_size + 8 * 1024 * 1024));
        // And nothing of it is kept once the next message is answered.
        peer.send(kPing + "\n");
        EXPECT_EQ(peer.read_line(ok), kPong);
        const long after_kib = peer.status_kib("VmRSS");
        EXPECT_LE(after_kib, idle_kib + 4 * 1024);
        std::printf("%s: %zu bytes, resident %ld KiB idle, peak %ld KiB, %ld KiB after\n", huge.what, message_size,
                    idle_kib, peak_kib, after_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

// Responses that outweigh their message (a batch of tools/list), and
// messages after a huge one in the same read, within the same bound.
TEST(McpLimits, ResponsesOfABatchAndMessagesAfterAHugeOneStayWithinTheBound) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' memory overhead hides the server's";
    const std::string list_response = run_initialized({R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})"}).out;
    const std::string id_zero = R"({"id":0)";
    ASSERT_EQ(list_response.rfind(id_zero + ",", 0), 0u) << list_response;
    // The response without its id and line feed.
    const std::string after_id = list_response.substr(id_zero.size(), list_response.size() - id_zero.size() - 1);
    std::string batch, batch_response;
    for (int i = 1; i <= 256; ++i) {
        const std::string id = std::to_string(i);
        batch.append(i == 1 ? "[" : ",").append(R"({"jsonrpc":"2.0","method":"tools/list","id":)").append(id) += '}';
        batch_response.append(i == 1 ? "[" : ",").append(R"({"id":)").append(id).append(after_id);
    }
    batch += ']';
    batch_response += ']';
    const std::string name(60 * 1000 * 1000, 'x');
    const struct {
        const char* what;
        const char* version;
        std::vector<std::string> lines;  // sent in one write
        std::vector<std::string> responses;
    } cases[] = {
        {"a batch of 256 tools/list", "2025-03-26", {batch}, {batch_response}},
        {"a method name echoed back, more messages in the same read", "2025-06-18",
         {R"({"jsonrpc":"2.0","id":1,"method":")" + name + "\"}", kPing, kPing},
         {R"({"error":{"code":-32601,"message":"Method not found: )" + name + R"("},"id":1,"jsonrpc":"2.0"})",
          kPong, kPong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Conversation peer(mcp_binary(), {});
        peer.send(initialize_line(c.version) + "\n");
        bool ok = false;
        peer.read_line(ok);
        ASSERT_TRUE(ok);
        std::string input;
        std::size_t longest = 0;
        for (const std::string& line : c.lines) {
            input += line + "\n";
            longest = std::max(longest, line.size());
        }
        // Responses are read while the messages are sent, as a streaming client must.
        std::thread sender([&] { peer.send(input); });
        for (const std::string& expected : c.responses) {
            const std::string response = peer.read_line(ok, 60'000);
            EXPECT_TRUE(response == expected) << response.substr(0, 300) << " ... " << response.size() << " bytes";
        }
        sender.join();
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * longest + 8 * 1024 * 1024));
        std::printf("%s: longest line %zu bytes, peak %ld KiB\n", c.what, longest, peak_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

// A message at the limit echoed back (its method name), under an
// address-space limit of twice the message and 16 MiB over the idle
// server's, as the daemon is held to.
TEST(McpLimits, AMessageAtTheLimitEchoedBackFitsInTwiceItsLengthOfAddressSpace) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    const std::string initialize = initialize_line("2025-06-18") + "\n";
    Conversation idle(mcp_binary(), {});
    idle.send(initialize);
    bool ok = false;
    idle.read_line(ok);
    ASSERT_TRUE(ok);
    const long idle_kib = idle.status_kib("VmSize");
    ASSERT_GT(idle_kib, 0);

    const std::string head = R"({"jsonrpc":"2.0","id":1,"method":")";
    const std::string name(kLimit - head.size() - 2, 'x');
    ProcessOptions options;
    options.input = initialize + head + name + "\"}\n" + kPing + "\n";
    options.limits = {{RLIMIT_AS, idle_kib * 1024 + static_cast<long>(2 * kLimit + 16 * 1024 * 1024)}};
    const ProcessResult result = run_process(mcp_binary(), options);
    const std::string expected =
        R"({"error":{"code":-32601,"message":"Method not found: )" + name + R"("},"id":1,"jsonrpc":"2.0"})" "\n" +
        kPong + "\n";
    const std::size_t first = result.out.find('\n');
    // Not EXPECT_EQ: a failure would print 128 MiB.
    EXPECT_TRUE(first != std::string::npos && result.out.compare(first + 1, std::string::npos, expected) == 0)
        << result.out.substr(0, 300);
    EXPECT_EQ(result.exit_code, 0);
}

// A failed write of responses is said on standard error and in the exit
// status, since a host must know: 1 when nothing of them went out, 2 when
// part did (a response may be cut). Nothing is read or written after it.
TEST(McpWriteErrors, AreSaidOnStandardErrorWithTheirExitStatus) {
    std::string input = initialize_line("2025-06-18") + "\n";
    for (int i = 0; i < 20; ++i) input += kPing + "\n";
    ProcessOptions plain;
    plain.input = input;
    const std::string all = run_process(mcp_binary(), plain).out;
    constexpr std::size_t kFileLimit = 1000;
    ASSERT_GT(all.size(), kFileLimit);
    ASSERT_NE(all[kFileLimit - 1], '\n') << "the limit must cut a response";

    const std::string file = ::testing::TempDir() + "tessivo_mcp_out_" + std::to_string(::getpid());
    const struct {
        const char* what;
        std::string stdout_path;
        bool close_stdout;
        std::vector<std::pair<int, long>> limits;
        std::string error;
        int status;
        std::string written;  // what the file holds after
    } cases[] = {
        {"a full device", "/dev/full", false, {}, "No space left on device", 1, ""},
        {"a peer that closed its end", "", true, {}, "Broken pipe", 1, ""},
        {"a file past the file-size limit", file, false, {{RLIMIT_FSIZE, kFileLimit}}, "File too large", 2,
         all.substr(0, kFileLimit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessOptions options;
        options.input = input;
        options.stdout_path = c.stdout_path;
        options.close_stdout = c.close_stdout;
        options.limits = c.limits;
        const ProcessResult result = run_process(mcp_binary(), options);
        EXPECT_EQ(result.exit_code, c.status);
        const std::size_t banner_end = result.err.find('\n') + 1;
        EXPECT_EQ(result.err.substr(banner_end), "tessivo-mcp: cannot write to standard output: " + c.error + "\n");
        if (c.stdout_path == file) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.written);
            std::remove(file.c_str());
        }
    }
}

}  // namespace
