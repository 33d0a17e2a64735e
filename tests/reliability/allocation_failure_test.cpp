// Both servers with their N-th allocation failing, once or from then on, for
// every N that a mixed stream makes them take. No run may end by a signal;
// each ends with status 0, or with 1 and one line when memory fails them
// while they start. Each reply is the right one or the out-of-memory error,
// in input order, and a line that gets no reply may get that error instead,
// since a line memory ran out for cannot be told apart. tessivo-mcp's error
// carries the request's id once it was read: each such id is seen in the
// error of some run, and an error never carries another line's id.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "sanitized.hpp"
#include "subprocess.hpp"

namespace {

using tessivo::testing::kSanitized;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;

struct Line {
    std::string text;
    bool answered;  // whether a run without failures replies to it
    // The id as a response writes it, when the server reads one from the
    // line and answers it alone (tessivo-mcp; not in a batch).
    std::string id = {};
};

struct Server {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::vector<Line> stream;
    std::string out_of_memory;     // the reply to a line memory ran out for
    std::string start_failure;     // the last line on standard error when it cannot start
    std::string end_message;       // what standard error must hold after a run that served its input

    // The error once the line's id was read: the id before "jsonrpc".
    std::string out_of_memory_for(const Line& line) const {
        if (line.id.empty()) return out_of_memory;
        const std::size_t at = out_of_memory.find("\"jsonrpc\"");
        return out_of_memory.substr(0, at) + "\"id\":" + line.id + "," + out_of_memory.substr(at);
    }
};

void PrintTo(const Server& server, std::ostream* out) { *out << server.name; }

// A line long enough to make both buffers grow, and shrink back after it.
const std::string kLongName(1'200'000, 'x');

std::vector<Line> daemon_stream() {
    return {
        {R"({"tool":"list"})", true},
        {R"({"tool":"help","name":"ohm"})", true},
        {R"({"tool":"ohm","current":2,"resistance":4})", true},
        {" \t ", false},
        {R"({"tool":"margin","cost":10,"sell":15})", true},
        {R"({"tool":"roi","investment":1000,"revenue":1500})", true},
        {R"({"tool":"token_cost","model":"claude 3 opus","input_tokens":1000000,"output_tokens":500000})", true},
        {R"({"tool":"electricity","watts":150,"hours":24,"rate":0.12})", true},
        {R"({"tool":"break_even","fixed":1000,"price":50,"variable":30})", true},
        {R"({"tool":"ohm","power":-1,"resistance":2})", true},
        {R"({"tool":"nope\u0001"})", true},
        {R"({"name":"ohm"})", true},
        {"{", true},
        {std::string(200, '[') + std::string(200, ']'), true},
        {R"({"tool":")" + kLongName + "\"}", true},
        {"{\"tool\":\"list\"}\r", true},
        // Ends the daemon, with a line on standard error; the last line has no line feed.
        {"\"\xFF\"", false},
    };
}

std::vector<Line> mcp_stream() {
    const std::string call = R"({"jsonrpc":"2.0","method":"tools/call","params":)";
    const std::string kMeta =
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}})";
    return {
        {R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-03-26",)"
         R"("capabilities":{},"clientInfo":{"name":"sweep","version":"1"}}})",
         true, "0"},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", false},
        {R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})", true, "1"},
        {call + R"({"name":"ohm","arguments":{"current":2,"resistance":4}},"id":2})", true, "2"},
        {call + R"({"name":"token_cost","arguments":{"model":"GPT-4","input_tokens":1000}},"id":"three"})", true,
         "\"three\""},
        // A result with notes, an unknown argument and an unknown model.
        {call + R"({"name":"roi","arguments":{"investment":0,"revenue":5}},"id":31})", true, "31"},
        {call + R"({"name":"roi","arguments":{"investmnet":1}},"id":32})", true, "32"},
        {call + R"({"name":"token_cost","arguments":{"model":"gpt-3.5-turbo"}},"id":33})", true, "33"},
        {"[" + call + R"({"name":"roi","arguments":{"investment":1000,"revenue":1500}},"id":4},)" +
             R"({"jsonrpc":"2.0","id":5,"method":"ping"},{"jsonrpc":"2.0","method":"notifications/x"}])",
         true},
        {call + R"({"name":"margin","arguments":{"cost":"10"}},"id":6})", true, "6"},
        {R"({"jsonrpc":"2.0","id":7,"method":"nope"})", true, "7"},
        {R"({"jsonrpc":"2.0","id":8,"result":{}})", false},
        {"{", true},
        {R"({"jsonrpc":"2.0","id":9,"method":")" + kLongName + "\"}", true, "9"},
        // Requests that name their revision: no session needed.
        {R"({"jsonrpc":"2.0","id":"d","method":"server/discover","params":{"_meta":)" + kMeta + "}}", true, "\"d\""},
        {call + R"({"name":"roi","arguments":{"investment":1,"revenue":2},"_meta":)" + kMeta + R"(},"id":"r"})", true,
         "\"r\""},
        {"\"\xFF\"", true},
        {R"({"jsonrpc":"2.0","id":10,"method":"tools/list"})", true, "10"},
    };
}

std::string temp_path(const std::string& what) {
    return ::testing::TempDir() + "tessivo_allocation_" + what + "_" + std::to_string(::getpid());
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Writes the stream to a file, so that every run reads it in the same pieces.
std::string write_stream(const Server& server, const std::vector<Line>& stream, const std::string& what) {
    const std::string path = temp_path(std::string(server.name) + "_" + what);
    std::ofstream file(path, std::ios::binary);
    for (std::size_t i = 0; i < stream.size(); ++i) file << stream[i].text << (i + 1 < stream.size() ? "\n" : "");
    return path;
}

struct Outcome {
    ProcessResult result;
    unsigned long allocations = 0;
};

Outcome run(const Server& server, const std::string& input_path, unsigned long fail_at, bool from_then_on) {
    const std::string count_path = temp_path(std::string(server.name) + "_count");
    ProcessOptions options;
    options.args = server.args;
    options.stdin_path = input_path;
    options.timeout_seconds = 30;
    options.env = {std::string("LD_PRELOAD=") + FAILING_ALLOCATOR, "TESSIVO_FAIL_ALLOCATION=" + std::to_string(fail_at),
                   std::string("TESSIVO_FAIL_FROM_THEN_ON=") + (from_then_on ? "1" : "0"),
                   "TESSIVO_ALLOCATION_COUNT=" + count_path};
    Outcome outcome{run_process(server.program, options)};
    const std::string count = read_file(count_path);
    outcome.allocations = count.empty() ? 0 : std::stoul(count);
    std::remove(count_path.c_str());
    return outcome;
}

// Whether `replies` are the expected ones, each possibly the error, with
// the error possibly in place of no reply.
bool replies_match(const Server& server, const std::vector<Line>& stream, const std::vector<std::string>& expected,
                   const std::vector<std::string>& replies) {
    // reachable[r]: the replies before r are accounted for by the lines so far.
    std::vector<bool> reachable(replies.size() + 1, false);
    reachable[0] = true;
    std::size_t next_expected = 0;
    for (const Line& line : stream) {
        std::vector<bool> after(replies.size() + 1, false);
        for (std::size_t r = 0; r <= replies.size(); ++r) {
            if (!reachable[r]) continue;
            // Before its id is read (while the line itself is read), a line's error has none.
            const bool error_next = r < replies.size() && (replies[r] == server.out_of_memory ||
                                                           replies[r] == server.out_of_memory_for(line));
            if (line.answered) {
                if (r < replies.size() && (error_next || replies[r] == expected[next_expected])) after[r + 1] = true;
            } else {
                after[r] = true;
                if (error_next) after[r + 1] = true;
            }
        }
        if (line.answered) ++next_expected;
        reachable = std::move(after);
    }
    return reachable[replies.size()];
}

class AllocationFailure : public ::testing::TestWithParam<Server> {};

TEST_P(AllocationFailure, EveryAllocationFailingInTurnCostsAtMostReplies) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' allocator must come first";
    const Server& server = GetParam();
    const std::string input = write_stream(server, server.stream, "input");

    // The replies and allocations of a run in which nothing fails.
    const Outcome clean = run(server, input, 0, false);
    ASSERT_EQ(clean.result.exit_code, 0) << clean.result.err;
    const std::vector<std::string> expected = lines_of(clean.result.out);
    std::size_t answered = 0;
    for (const Line& line : server.stream) answered += line.answered;
    ASSERT_EQ(expected.size(), answered) << clean.result.out.substr(0, 2000);
    ASSERT_NE(clean.result.err.find(server.end_message), std::string::npos) << clean.result.err;
    ASSERT_GT(clean.allocations, 0u);

    // Once the first line's reply is lost, the replies are those of a stream
    // without that line (for tessivo-mcp, a session never initialized).
    std::vector<Line> without_first = server.stream;
    without_first[0] = {"", false};
    const std::string input_without_first = write_stream(server, without_first, "without_first");
    const std::vector<std::string> expected_without_first =
        lines_of(run(server, input_without_first, 0, false).result.out);
    std::remove(input_without_first.c_str());

    // What fails while it starts, with nothing to read, may end it with status 1.
    const std::string empty = temp_path(std::string(server.name) + "_empty");
    std::ofstream{empty};
    const unsigned long start_allocations = run(server, empty, 0, false).allocations;
    std::remove(empty.c_str());

    std::size_t runs = 0, failures = 0, ended_at_start = 0, with_errors = 0;
    std::set<std::string> ids_seen;
    for (const bool from_then_on : {false, true}) {
        for (unsigned long n = 1; n <= clean.allocations + 1; ++n) {
            const Outcome failed = run(server, input, n, from_then_on);
            const ProcessResult& result = failed.result;
            ++runs;
            const std::string where = std::string(from_then_on ? "from allocation " : "allocation ") +
                                      std::to_string(n) + " of " + std::to_string(clean.allocations);
            bool ok = result.term_signal == 0 && !result.timed_out;
            if (ok && result.exit_code == 1) {
                ok = n <= start_allocations && result.out.empty() &&
                     result.err.size() >= server.start_failure.size() &&
                     result.err.compare(result.err.size() - server.start_failure.size(), std::string::npos,
                                        server.start_failure) == 0;
                ++ended_at_start;
            } else if (ok) {
                const std::vector<std::string> replies = lines_of(result.out);
                const bool first_lost = !replies.empty() && (replies[0] == server.out_of_memory ||
                                                             replies[0] == server.out_of_memory_for(server.stream[0]));
                ok = result.exit_code == 0 && result.err.find(server.end_message) != std::string::npos &&
                     (replies_match(server, server.stream, expected, replies) ||
                      (first_lost && replies_match(server, without_first, expected_without_first,
                                                   {replies.begin() + 1, replies.end()})));
                bool error = false;
                for (const std::string& reply : replies) {
                    error = error || reply.find("out of memory while serving") != std::string::npos;
                    for (const Line& line : server.stream) {
                        if (!line.id.empty() && reply == server.out_of_memory_for(line)) ids_seen.insert(line.id);
                    }
                }
                with_errors += error;
            }
            if (!ok && ++failures <= 5) {
                ADD_FAILURE() << where << ": signal " << result.term_signal << ", status " << result.exit_code
                              << "\nstdout: " << result.out.substr(0, 3000) << "\nstderr: " << result.err;
            }
        }
    }
    std::remove(input.c_str());
    EXPECT_EQ(failures, 0u);
    for (const Line& line : server.stream) {
        if (!line.id.empty()) {
            EXPECT_EQ(ids_seen.count(line.id), 1u) << "no error carried the id " << line.id;
        }
    }
    std::printf("%s: %lu allocations, %zu runs: %zu ended while starting, %zu answered with errors, %zu wrong\n",
                server.name, clean.allocations, runs, ended_at_start, with_errors, failures);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, AllocationFailure,
    ::testing::Values(Server{"daemon", TESSIVO_PROGRAM, {"--daemon"}, daemon_stream(),
                             R"({"error":"out of memory while serving this request"})", "tessivo: out of memory\n",
                             "stdin error: stream did not contain valid UTF-8\n"},
                      Server{"mcp", TESSIVO_MCP_PROGRAM, {}, mcp_stream(),
                             R"({"error":{"code":-32603,"message":"Internal error: out of memory while serving this )"
                             R"(message"},"jsonrpc":"2.0"})",
                             "tessivo-mcp: out of memory\n", "Tessivo MCP server v2.1.0"}),
    [](const ::testing::TestParamInfo<Server>& info) { return std::string(info.param.name); });

}  // namespace
