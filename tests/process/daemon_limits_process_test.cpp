// The daemon under hostile sizes and unusual streams: a line past the limit,
// huge lines below it, memory running out, a non-blocking standard input and
// a standard output past the file-size limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sanitized.hpp"
#include "calculator_goldens.hpp"
#include "subprocess.hpp"

namespace {

using tessivo::testing::Conversation;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

using tessivo::testing::kSanitized;

constexpr std::size_t kLimit = 64 * 1024 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;
const std::string kList = tessivo::golden::list_reply();
const std::string kListRequest = R"({"tool":"list"})";
const std::string kTooLong = R"({"error":"request line too long: the limit is 67108864 bytes"})";
const std::string kOutOfMemory = R"({"error":"out of memory while serving this request"})";
const std::string kOhm =
    R"x({"current":"2 Amps(A)","power":"16 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"8 Volts(V)"})x";

ProcessResult daemon(std::string input, ProcessOptions options = {}) {
    options.args = {"--daemon"};
    options.input = std::move(input);
    return run_process(tessivo_binary(), options);
}

// A list request padded to exactly `size` bytes.
std::string list_of_size(std::size_t size) {
    const std::string head = R"({"tool":"list","pad":")";
    return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

// An ohm request of about `size` bytes, most of them an array of zeros.
std::string ohm_with_zeros(std::size_t size) {
    std::string line = R"({"tool":"ohm","current":2,"resistance":4,"a":[0)";
    line.reserve(size + 8);
    while (line.size() < size) line += ",0";
    return line + "]}";
}

TEST(DaemonLimits, LineOverTheLimitGetsOneErrorAndTheNextLineIsServed) {
    const std::string at_limit = list_of_size(kLimit);
    const std::string over = list_of_size(kLimit + 1);
    ProcessResult result =
        daemon(at_limit + "\n" + over + "\n" + kListRequest + "\r\n" + over + "\r\n" + kListRequest + "\n" + over);
    EXPECT_EQ(result.out, kList + "\n" + kTooLong + "\n" + kList + "\n" + kTooLong + "\n" + kList + "\n" + kTooLong + "\n");
    EXPECT_EQ(result.exit_code, 0);
}

std::string unknown_tool(const std::string& name) { return R"({"tool":")" + name + "\"}"; }
std::string unknown_tool_reply(const std::string& name) {
    return R"({"error":"unknown tool: \")" + name + R"(\". Send {\"tool\":\"list\"} for options."})";
}

// Peak memory within twice the longest line and a few MiB, whatever the lines
// hold and whatever follows them in the same read, and back to what it was
// once they are served: the allocator keeps nothing of a huge line, whatever
// huge lines came before.
TEST(DaemonLimits, HugeLinesCostAtMostTwiceTheirLengthAndShrinkBack) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' memory overhead hides the daemon's";
    const std::size_t size = 50 * 1000 * 1000;
    std::string members = R"({"tool":"ohm","current":2,"resistance":4)";
    for (int i = 0; members.size() < size; ++i) members += ",\"k" + std::to_string(i) + "\":0";
    members += "}";
    const std::string name(size, 'n');
    const std::string name_32(static_cast<std::size_t>(31.9 * kMiB), 'm');
    const std::string name_20(20 * kMiB, 'k');
    const std::string name_60(60 * 1000 * 1000, 'l');
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> replies;
        bool one_by_one;  // each line sent once the one before is answered, else all in one write
    } cases[] = {
        {"an array of zeros", {ohm_with_zeros(size)}, {kOhm}, false},
        {"millions of members", {members}, {kOhm}, false},
        {"a long text echoed back", {unknown_tool(name)}, {unknown_tool_reply(name)}, false},
        {"a long text echoed back, more requests in the same read",
         {unknown_tool(name_60), kListRequest, kListRequest, kListRequest},
         {unknown_tool_reply(name_60), kList, kList, kList}, false},
        {"texts of 31.9 MiB, 31.9 MiB and 20 MiB echoed back",
         {unknown_tool(name_32), unknown_tool(name_32), unknown_tool(name_20)},
         {unknown_tool_reply(name_32), unknown_tool_reply(name_32), unknown_tool_reply(name_20)}, true},
    };
    for (const auto& c : cases) {
        // Asked while the daemon waits for more: the peak of this program, not of the fork that started it.
        Conversation peer(tessivo_binary(), {"--daemon"});
        bool ok = false;
        peer.send(kListRequest + "\n");
        ASSERT_EQ(peer.read_line(ok), kList);
        const long idle_kib = peer.status_kib("VmRSS");
        std::string input;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            input += c.lines[i] + "\n";
            longest = std::max(longest, c.lines[i].size());
            if (!c.one_by_one && i + 1 < c.lines.size()) continue;
            // Replies are read while the lines are sent, as a streaming peer must.
            std::thread sender([&] { peer.send(input); });
            for (std::size_t r = c.one_by_one ? i : 0; r <= i; ++r) {
                const std::string reply = peer.read_line(ok, 60'000);
                EXPECT_TRUE(reply == c.replies[r]) << c.what << ": " << reply.substr(0, 200);
            }
            sender.join();
            input.clear();
        }
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * longest + 8 * kMiB)) << c.what;
        // And the buffers shrink back once the next line is served.
        peer.send(kListRequest + "\n");
        ASSERT_EQ(peer.read_line(ok), kList);
        const long after_kib = peer.status_kib("VmRSS");
        EXPECT_LE(after_kib, idle_kib + 4 * 1024) << c.what;
        std::printf("%s: longest line %zu bytes, resident %ld KiB idle, peak %ld KiB, %ld KiB after\n", c.what,
                    longest, idle_kib, peak_kib, after_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

// The address space of a daemon that has answered a request and waits for
// the next: what the memory limits below are set above. 0 when it did not answer.
long idle_address_space_kib() {
    Conversation idle(tessivo_binary(), {"--daemon"});
    idle.send(kListRequest + "\n");
    bool ok = false;
    const std::string reply = idle.read_line(ok);
    EXPECT_EQ(reply, kList);
    return reply == kList ? idle.status_kib("VmSize") : 0;
}

// A line at the limit echoed back, under an address-space limit of twice
// the line and 16 MiB over the idle daemon's: the reply grows to what it
// needs, not to twice that, beside the line it answers.
TEST(DaemonLimits, ALineAtTheLimitEchoedBackFitsInTwiceItsLengthOfAddressSpace) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    const long idle_kib = idle_address_space_kib();
    ASSERT_GT(idle_kib, 0);
    const std::string name(kLimit - unknown_tool("").size(), 'n');
    ASSERT_EQ(unknown_tool(name).size(), kLimit);
    ProcessOptions options;
    options.limits = {{RLIMIT_AS, idle_kib * 1024 + static_cast<long>(2 * kLimit + 16 * kMiB)}};
    const ProcessResult result = daemon(unknown_tool(name) + "\n" + kListRequest + "\n", options);
    // Not EXPECT_EQ: a failure would print 128 MiB.
    EXPECT_TRUE(result.out == unknown_tool_reply(name) + "\n" + kList + "\n") << result.out.substr(0, 200);
    EXPECT_EQ(result.exit_code, 0);
}

TEST(DaemonLimits, MemoryRunningOutCostsOneRequestItsReplyAndNothingMore) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    const long idle_kib = idle_address_space_kib();
    ASSERT_GT(idle_kib, 0);
    // Room for the usual work, not for a 60 MB line, nor for a 30 MB line and its reply at once.
    ProcessOptions options;
    options.limits = {{RLIMIT_AS, (idle_kib + 40 * 1024) * 1024}};
    const std::string echoed(30 * 1000 * 1000, 'n');
    ProcessResult result = daemon(kListRequest + "\n" + ohm_with_zeros(60 * 1000 * 1000) + "\n" + kListRequest +
                                      "\n" + R"({"tool":")" + echoed + "\"}\n" + kListRequest + "\n",
                                  options);
    EXPECT_EQ(result.out, kList + "\n" + kOutOfMemory + "\n" + kList + "\n" + kOutOfMemory + "\n" + kList + "\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.term_signal, 0);
}

// A reply too large for what memory is left, with more requests after it in
// the same read: under every limit from too tight for the reply to room for
// all, each reply is the right one or the out-of-memory error, and the
// daemon ends as usual.
TEST(DaemonLimits, MemoryRunningOutWhileAHugeReplyIsWrittenCostsRepliesOnly) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    const long idle_kib = idle_address_space_kib();
    ASSERT_GT(idle_kib, 0);
    const std::string name(10 * kMiB, 'n');
    const std::string echo_reply = unknown_tool_reply(name);
    std::string input = unknown_tool(name) + "\n";
    for (int i = 0; i < 50; ++i) input += kListRequest + "\n";
    for (long room_mib = 0; room_mib <= 36; room_mib += 3) {
        ProcessOptions options;
        options.limits = {{RLIMIT_AS, (idle_kib + room_mib * 1024) * 1024}};
        const ProcessResult result = daemon(input, options);
        EXPECT_EQ(result.term_signal, 0) << room_mib << " MiB";
        EXPECT_EQ(result.exit_code, 0) << room_mib << " MiB";
        std::istringstream replies(result.out);
        std::string reply;
        int count = 0;
        while (std::getline(replies, reply)) {
            const std::string& expected = count++ == 0 ? echo_reply : kList;
            EXPECT_TRUE(reply == expected || reply == kOutOfMemory) << room_mib << " MiB: " << reply.substr(0, 100);
        }
        EXPECT_EQ(count, 51) << room_mib << " MiB";
    }
}

TEST(DaemonLimits, NonBlockingStandardInputIsWaitedFor) {
    ProcessOptions setup;
    setup.nonblocking_stdin = true;
    Conversation peer(tessivo_binary(), {"--daemon"}, setup);
    for (int i = 0; i < 5; ++i) {
        peer.send(kListRequest + "\n");
        bool ok = false;
        EXPECT_EQ(peer.read_line(ok), kList) << "request " << i;
        ASSERT_TRUE(ok) << "no reply to request " << i;
    }
    EXPECT_EQ(peer.finish(), 0);
}

TEST(DaemonLimits, WritePastTheFileSizeLimitOnlyFails) {
    const std::string path = ::testing::TempDir() + "tessivo_fsize_" + std::to_string(::getpid());
    ProcessOptions options;
    options.stdout_path = path;
    options.limits = {{RLIMIT_FSIZE, 1000}};
    std::string input, replies;
    for (int i = 0; i < 200; ++i) {
        input += kListRequest + "\n";
        replies += kList + "\n";
    }
    // The loop still reads and answers after the failed writes, up to this line.
    ProcessResult result = daemon(input + "\"\xFF\"\n", options);
    std::ifstream file(path, std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    std::remove(path.c_str());
    EXPECT_EQ(result.term_signal, 0);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(written.str(), replies.substr(0, 1000));
    EXPECT_NE(result.err.find("stdin error: stream did not contain valid UTF-8\n"), std::string::npos) << result.err;
}

}  // namespace
