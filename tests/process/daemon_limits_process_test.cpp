// The daemon under hostile sizes and unusual streams: a line past the limit,
// huge lines below it, memory running out, a non-blocking standard input and
// a standard output past the file-size limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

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

// Peak memory within twice the line and a few MiB, whatever the line holds,
// and back to what it was once the line is served.
TEST(DaemonLimits, HugeLinesCostAtMostTwiceTheirLengthAndShrinkBack) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' memory overhead hides the daemon's";
    const std::size_t size = 50 * 1000 * 1000;
    std::string members = R"({"tool":"ohm","current":2,"resistance":4)";
    for (int i = 0; members.size() < size; ++i) members += ",\"k" + std::to_string(i) + "\":0";
    members += "}";
    const std::string name(size, 'n');
    const struct {
        const char* what;
        std::string line;
        std::string reply;
    } cases[] = {
        {"an array of zeros", ohm_with_zeros(size), kOhm},
        {"millions of members", members, kOhm},
        {"a long text echoed back", R"({"tool":")" + name + "\"}",
         R"({"error":"unknown tool: \")" + name + R"(\". Send {\"tool\":\"list\"} for options."})"},
    };
    for (const auto& c : cases) {
        // Asked while the daemon waits for more: the peak of this program, not of the fork that started it.
        Conversation peer(tessivo_binary(), {"--daemon"});
        bool ok = false;
        peer.send(kListRequest + "\n");
        ASSERT_EQ(peer.read_line(ok), kList);
        const long idle_kib = peer.status_kib("VmRSS");
        peer.send(c.line + "\n");
        const std::string reply = peer.read_line(ok, 60'000);
        EXPECT_TRUE(reply == c.reply) << c.what << ": " << reply.substr(0, 200);
        const long peak_kib = peer.status_kib("VmHWM");
        EXPECT_LE(peak_kib * 1024, static_cast<long>(2 * c.line.size() + 8 * kMiB)) << c.what;
        // And the buffers shrink back once the next line is served.
        peer.send(kListRequest + "\n");
        ASSERT_EQ(peer.read_line(ok), kList);
        const long after_kib = peer.status_kib("VmRSS");
        EXPECT_LE(after_kib, idle_kib + 4 * 1024) << c.what;
        std::printf("%s: %zu bytes, resident %ld KiB idle, peak %ld KiB, %ld KiB after\n", c.what, c.line.size(),
                    idle_kib, peak_kib, after_kib);
        EXPECT_EQ(peer.finish(), 0);
    }
}

TEST(DaemonLimits, MemoryRunningOutCostsOneRequestItsReplyAndNothingMore) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    long idle_kib;
    {
        Conversation idle(tessivo_binary(), {"--daemon"});
        idle.send(kListRequest + "\n");
        bool ok = false;
        ASSERT_EQ(idle.read_line(ok), kList);
        idle_kib = idle.status_kib("VmSize");
        ASSERT_GT(idle_kib, 0);
    }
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
