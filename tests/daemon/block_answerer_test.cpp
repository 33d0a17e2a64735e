#include "daemon/block_answerer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daemon/line_loop.hpp"

namespace {

using namespace tessivo::daemon;

// The daemon's line answer, with a marker line that asks to stop.
bool answer_or_stop(LineAnswerer& answerer, std::span<char> line, std::string& out) {
    if (std::string_view(line.data(), line.size()) == "STOP") return false;
    answerer.answer_line(line, out);
    return true;
}

struct Answered {
    std::string out;
    bool finished;
};

Answered line_after_line(std::string lines) {
    LineAnswerer answerer;
    Answered answered;
    answered.finished = for_each_line(lines, answered.out, [&answerer](std::span<char> line, std::string& out) {
        return answer_or_stop(answerer, line, out);
    });
    return answered;
}

// Varied requests of varied lengths, blank lines and CRLF endings among them.
std::string request_lines(std::size_t bytes, unsigned seed) {
    const char* shapes[] = {
        R"({"tool":"ohm","voltage":%u.25,"current":0.%u})",
        R"({"tool":"margin","cost":%u,"price":%u.5})",
        R"({"tool":"roi","investment":%u,"return":-%u})",
        R"({"tool":"list"})",
        R"({"tool":"ohm","power":%u,"resistance":%u,"pad":"0123456789012345678901234567890123456789"})",
        R"({"tool":"nope%u"})",
        R"({"tool":"ohm","voltage":)",
        "",
    };
    std::string lines;
    for (unsigned i = seed; lines.size() < bytes; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, shapes[i % 8], i * 7 % 1000, i % 97);
        lines += line;
        lines += i % 5 == 0 ? "\r\n" : "\n";
    }
    return lines;
}

TEST(BlockAnswerer, RepliesAreThoseOfLineAfterLine) {
    const std::size_t part = BlockAnswerer::kMinPartBytes;
    std::vector<std::string> blocks = {
        "", "\n", "{\"tool\":\"list\"}", request_lines(100, 1), request_lines(2 * part - 200, 2),
        request_lines(2 * part + 10, 3), request_lines(3 * part, 4), request_lines(200 * 1024, 5),
    };
    // One long line among short ones leaves fewer parts than threads.
    blocks.push_back(request_lines(3 * part, 6) + "{\"tool\":\"list\",\"pad\":\"" + std::string(64 * 1024, 'x') +
                     "\"}\n" + request_lines(100, 7));
    blocks.push_back(blocks.back().substr(0, blocks.back().size() - 1));  // no line feed at the end
    blocks.push_back(std::string(5 * part, '\n'));

    for (unsigned threads : {1u, 2u, 4u, 7u}) {
        BlockAnswerer answerer(answer_or_stop, threads);
        // The same answerer twice, so workers start from their previous part.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& block : blocks) {
                const Answered expected = line_after_line(block);
                std::string out = "kept|";
                std::string copy = block;
                EXPECT_TRUE(answerer.answer(copy, out));
                EXPECT_EQ(out, "kept|" + expected.out) << "threads " << threads << ", block of " << block.size();
            }
        }
    }
}

TEST(BlockAnswerer, StopsAtTheLineThatAsksWithNoReplyAfterIt) {
    const std::string block = request_lines(100 * 1024, 8);
    // Stop lines at the start, inside the first part, around the part
    // boundaries of four threads, and last without a line feed.
    const std::size_t places[] = {0, 500, block.size() / 4, block.size() / 2 + 3, block.size() * 3 / 4 - 1,
                                  block.size() - 40, block.size()};
    BlockAnswerer answerer(answer_or_stop, 4);
    for (std::size_t place : places) {
        const std::size_t at = place == 0 ? 0 : block.find('\n', place - 1) + 1;
        std::string stopped = block.substr(0, at) + "STOP";
        if (at < block.size()) stopped.append("\n").append(block, at);
        const Answered expected = line_after_line(stopped);
        ASSERT_FALSE(expected.finished);
        std::string out;
        std::string copy = stopped;
        EXPECT_FALSE(answerer.answer(copy, out)) << "stop at " << at;
        EXPECT_EQ(out, expected.out) << "stop at " << at;
    }
    // A stop in one block leaves the next one whole.
    std::string out;
    std::string copy = block;
    EXPECT_TRUE(answerer.answer(copy, out));
    EXPECT_EQ(out, line_after_line(block).out);
}

}  // namespace
