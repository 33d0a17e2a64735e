// Hundreds of thousands of mixed lines in one stream through the real daemon:
// one reply per non-blank line, in order, each the in-process reply and of
// the shape its line calls for, and resident memory flat after warm-up.
#include "piped_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "daemon/dispatch.hpp"
#include "request_mix.hpp"
#include "sanitized.hpp"
#include "subprocess.hpp"

namespace {

using tessivo::reliability::Expect;
using tessivo::reliability::MixedLine;
using tessivo::reliability::PipedProcess;
using tessivo::reliability::RequestMix;

using tessivo::testing::kSanitized;

constexpr std::size_t kLines = 300'000;
constexpr std::size_t kWarmUp = 1'000;
constexpr std::size_t kBatch = 1'000;
// A leaked heap block costs at least 32 bytes, so leaking anything per request
// over the ~300k lines after warm-up would exceed this by far.
constexpr long kGrowthLimitKib = 2 * 1024;

struct Batch {
    std::string input;
    std::vector<MixedLine> answered;  // the non-blank lines, in order
    std::vector<std::string> expected;
};

Batch make_batch(RequestMix& mix, std::size_t count, bool last_without_line_feed) {
    Batch batch;
    for (std::size_t i = 0; i < count; ++i) {
        MixedLine line = mix.next();
        batch.input += line.text;
        const bool last = i + 1 == count;
        if (!(last && last_without_line_feed)) batch.input += line.crlf ? "\r\n" : "\n";
        std::string reply;
        if (tessivo::daemon::answer_line(line.text, reply)) {
            reply.pop_back();
            batch.expected.push_back(std::move(reply));
            batch.answered.push_back(std::move(line));
        } else {
            EXPECT_EQ(line.expect, Expect::NoReply) << "in-process no reply to: " << line.text.substr(0, 200);
        }
    }
    return batch;
}

// Compares every reply of the batch; returns how many were read.
std::size_t check_batch(PipedProcess& daemon, const Batch& batch, std::size_t& failures) {
    std::string reply;
    std::size_t i = 0;
    for (; i < batch.answered.size() && daemon.next_line(reply); ++i) {
        const MixedLine& line = batch.answered[i];
        const std::string shape = tessivo::reliability::check_reply(line, reply);
        if ((reply != batch.expected[i] || !shape.empty()) && ++failures <= 10) {
            ADD_FAILURE() << "line: " << line.text.substr(0, 300) << "\nreply: " << reply.substr(0, 300)
                          << "\nin-process: " << batch.expected[i].substr(0, 300) << "\nshape: " << shape;
        }
    }
    return i;
}

TEST(DaemonSoak, MixedStreamGetsOneMatchingReplyPerLineInBoundedMemory) {
    const auto deadline = PipedProcess::Clock::now() + std::chrono::minutes(5);
    PipedProcess daemon(tessivo::testing::tessivo_binary(), {"--daemon"});
    RequestMix mix(20240617);
    std::size_t sent = 0, replies = 0, failures = 0;
    long warm_kib = -1, peak_kib = 0;

    while (sent < kLines) {
        const std::size_t count = std::min(kBatch, kLines - sent);
        const bool last = sent + count == kLines;
        Batch batch = make_batch(mix, count, last);
        if (last) {
            // The final line has no line feed: it is answered at the end of input.
            ASSERT_TRUE(daemon.exchange(batch.input, batch.answered.size() - 1, deadline));
            const long end_kib = daemon.resident_kib();
            std::printf("soak: %zu lines, VmRSS %ld KiB after %zu lines, %ld KiB at the end, peak %ld KiB\n", kLines,
                        warm_kib, kWarmUp, end_kib, std::max(peak_kib, end_kib));
            if (!kSanitized) {
                EXPECT_LE(end_kib, warm_kib + kGrowthLimitKib);
            }
            ASSERT_EQ(daemon.finish(deadline), 0);
        } else {
            ASSERT_TRUE(daemon.exchange(batch.input, batch.answered.size(), deadline))
                << "no reply in time after " << sent << " lines";
            const long kib = daemon.resident_kib();
            ASSERT_GT(kib, 0);
            peak_kib = std::max(peak_kib, kib);
            if (sent + count == kWarmUp) warm_kib = kib;
        }
        const std::size_t read = check_batch(daemon, batch, failures);
        ASSERT_EQ(read, batch.answered.size()) << "replies missing after " << sent << " lines";
        replies += read;
        sent += count;
    }
    std::string extra;
    EXPECT_FALSE(daemon.next_line(extra)) << "a reply too many: " << extra.substr(0, 200);
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(daemon.error_output().find("stdin error"), std::string::npos) << daemon.error_output();
    std::printf("soak: %zu replies checked\n", replies);
}

}  // namespace
