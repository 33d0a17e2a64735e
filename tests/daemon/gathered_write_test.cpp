// Replies with kept bytes placed by reference, written out with gathered
// writes: through a pipe that takes a little at a time, the bytes arrive in
// their places, whole.
#include "daemon/gathered_output.hpp"
#include "daemon/line_loop.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using tessivo::daemon::GatheredOutput;

// Writes `out` to a non-blocking pipe of one page, read in small bites.
std::string written_through_a_small_pipe(const GatheredOutput& out) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    std::string read_back;
    std::thread reader([&] {
        char buffer[700];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            read_back.append(buffer, static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(tessivo::daemon::write_all(ends[1], out));
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    return read_back;
}

// A piece of `size` bytes unlike any other, so a misplaced one shows.
std::string piece(std::size_t size, char first) {
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + static_cast<char>(i % 23));
    return bytes;
}

TEST(GatheredWrite, KeptBytesArriveInTheirPlacesThroughPartialWrites) {
    // Each step appends text, then (unless empty) a kept piece of that size.
    struct Step {
        std::string text;
        std::size_t kept;
    };
    const std::vector<std::vector<Step>> shapes = {
        {{"only text", 0}},
        {{"", 9000}, {"", 1}, {"tail", 0}},                        // a piece first, pieces side by side
        {{"{\"id\":1,", 30000}, {"}\n{\"id\":2,", 30000}, {"}\n", 0}},  // replies as tessivo-mcp writes them
        {{"head", 5000}},                                          // a piece last
    };
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        SCOPED_TRACE(s);
        std::vector<std::string> storage;
        storage.reserve(shapes[s].size());
        GatheredOutput out;
        out.reserve(64);
        std::string expected;
        for (const Step& step : shapes[s]) {
            out.text += step.text;
            expected += step.text;
            if (step.kept == 0) continue;
            storage.push_back(piece(step.kept, static_cast<char>('A' + storage.size())));
            out.keep(storage.back());
            expected += storage.back();
        }
        EXPECT_EQ(written_through_a_small_pipe(out), expected);
    }
    // As many pieces as one write holds.
    GatheredOutput full;
    const std::string kept = piece(3000, 'a');
    std::string expected;
    while (!full.kept_full()) {
        full.text += std::to_string(full.kept().size());
        expected += std::to_string(full.kept().size()) + kept;
        full.keep(kept);
    }
    EXPECT_EQ(written_through_a_small_pipe(full), expected);
}

// A reply cut short (memory ran out while it was written) takes its kept
// pieces with it, and leaves those of the replies before it.
TEST(GatheredWrite, CuttingTheTextDropsThePiecesPlacedInWhatWasCut) {
    GatheredOutput out;
    out.text = "{1:";
    out.keep("kept one");
    out.text += "}\n";
    const std::size_t mark = out.size();
    out.text += "{2:";
    out.keep("kept two");
    out.cut(mark);
    EXPECT_EQ(written_through_a_small_pipe(out), "{1:kept one}\n");
}

}  // namespace
