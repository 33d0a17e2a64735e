// The JSON-RPC envelope of tessivo-mcp behind pipes: framing, ids, the error
// codes, notifications, and that nothing but responses reaches standard output.
#include "mcp_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::mcp_binary;
using tessivo::mcp_testing::run_initialized;
using tessivo::mcp_testing::run_mcp;
using tessivo::mcp_testing::split_lines;
using tessivo::testing::Conversation;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;
using tessivo::testing::run_process;

// `message` is written as it appears inside the JSON string.
// The id of a response to a message whose id could not be read: there is
// none, as MCP's schema has it (no null id).
const std::string kNoId;

// `message` as it appears inside the JSON string.
std::string error_line(const std::string& id, int code, const std::string& message) {
    // Members stand in key byte order, as the writer puts them out: error, id, jsonrpc. The id is
    // pasted as raw JSON, so a string id must bring its own quotes, and an empty one drops the
    // whole id member. An id of 1 gives "id":1 between the error object and jsonrpc.
    return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"("},)" +
           (id.empty() ? "" : R"("id":)" + id + ",") + R"("jsonrpc":"2.0"})";
}

// As in error_line, the id is raw JSON text: pong("7") answers a number, while a string id needs
// its quotes inside the argument.
std::string pong(const std::string& id) { return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{}})"; }

// Expected for a number, a string or null as the whole message; an array gets the batch message
// instead.
const std::string kNotObject = "Invalid Request: a message must be a JSON object";
// The raw literal keeps both backslashes, because the text is pasted into a JSON string where the
// quotes must stay escaped.
const std::string kBadVersion = R"(Invalid Request: jsonrpc must be \"2.0\")";
// An unusable id, null included, is not echoed, so these errors go out with no id member.
const std::string kBadId = "Invalid Request: id must be a string or a number";
// Also expected when a message has neither an id nor a string method: it does not count as a
// notification and is answered.
const std::string kBadMethod = "Invalid Request: method must be a string";

// Request line and the exact response line it must get, on an initialized session.
const std::vector<std::pair<std::string, std::string>> kExchanges = {
    // Ids come back as the value that was read: strings, negative, huge, fractional.
    {R"({"jsonrpc":"2.0","id":7,"method":"ping"})", pong("7")},
    {R"({"jsonrpc":"2.0","id":"a\"b\u00e9","method":"ping"})", pong("\"a\\\"b\xC3\xA9\"")},
    {R"({"jsonrpc":"2.0","id":"","method":"ping"})", pong(R"("")")},
    {R"({"jsonrpc":"2.0","id":-3,"method":"ping"})", pong("-3")},
    {R"({"jsonrpc":"2.0","id":18446744073709551615,"method":"ping"})", pong("18446744073709551615")},
    {R"({"jsonrpc":"2.0","id":2.5,"method":"ping"})", pong("2.5")},
    {R"({"method":"ping","id":8,"jsonrpc":"2.0","params":{"_meta":{}}})", pong("8")},
    // Parse errors have no id to answer with.
    {"{", error_line(kNoId, -32700, "Parse error: EOF while parsing an object at line 1 column 1")},
    {R"({"jsonrpc":"2.0","id":1,"method":"ping"} x)",
     error_line(kNoId, -32700, "Parse error: trailing characters at line 1 column 42")},
    {"ping", error_line(kNoId, -32700, "Parse error: expected value at line 1 column 1")},
    // Not a request.
    {"42", error_line(kNoId, -32600, kNotObject)},
    {R"("ping")", error_line(kNoId, -32600, kNotObject)},
    {"null", error_line(kNoId, -32600, kNotObject)},
    {"[]", error_line(kNoId, -32600, "Invalid Request: batches are not supported")},
    {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])",
     error_line(kNoId, -32600, "Invalid Request: batches are not supported")},
    {R"({"id":1,"method":"ping"})", error_line("1", -32600, kBadVersion)},
    {R"({"jsonrpc":"1.0","id":1,"method":"ping"})", error_line("1", -32600, kBadVersion)},
    {R"({"jsonrpc":2.0,"id":"x","method":"ping"})", error_line(R"("x")", -32600, kBadVersion)},
    {R"({"jsonrpc":"1.0","method":"ping"})", error_line(kNoId, -32600, kBadVersion)},
    {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", error_line(kNoId, -32600, kBadId)},
    {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", error_line(kNoId, -32600, kBadId)},
    {R"({"jsonrpc":"2.0","id":[1],"method":"ping"})", error_line(kNoId, -32600, kBadId)},
    {R"({"jsonrpc":"2.0","id":{},"method":"ping"})", error_line(kNoId, -32600, kBadId)},
    {R"({"jsonrpc":"2.0","id":1})", error_line("1", -32600, kBadMethod)},
    {R"({"jsonrpc":"2.0","id":1,"method":5})", error_line("1", -32600, kBadMethod)},
    {R"({"jsonrpc":"2.0","method":null})", error_line(kNoId, -32600, kBadMethod)},
    {R"({"jsonrpc":"2.0","id":1,"method":"ping","params":"x"})",
     error_line("1", -32600, "Invalid Request: params must be an object")},
    // Well-formed requests the server cannot serve.
    {R"({"jsonrpc":"2.0","id":1,"method":"ping","params":[]})",
     error_line("1", -32602, "Invalid params: params must be an object")},
    {R"({"jsonrpc":"2.0","id":1,"method":"prompts/list"})",
     error_line("1", -32601, "Method not found: prompts/list")},
    {R"({"jsonrpc":"2.0","id":1,"method":"Ping"})", error_line("1", -32601, "Method not found: Ping")},
    {R"({"jsonrpc":"2.0","id":1,"method":""})", error_line("1", -32601, "Method not found: ")},
    {R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"x"}})",
     error_line("1", -32602, "Invalid params: unknown cursor")},
    {initialize_line("2025-06-18", "9"), error_line("9", -32600, "Invalid Request: initialize was already answered")},
};

// All rows run in one session, so an error must not end it or change how the next line is read.
// Params of the wrong type split in two: a string is an invalid request (-32600), an array is
// invalid params (-32602). Columns count from 1: in the row with trailing text the object fills
// columns 1 to 40, a space follows, and the stray x is at 42.
TEST(McpEnvelope, WholeExchanges) {
    std::vector<std::string> lines;
    std::string expected;
    for (const auto& [request, response] : kExchanges) {
        lines.push_back(request);
        expected += response + "\n";
    }
    ProcessResult result = run_initialized(lines);
    // Comparing the output as one text also catches a missing, extra or reordered response.
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exit_code, 0);
}

TEST(McpEnvelope, NotificationsStrayResponsesAndBlankLinesGetNothing) {
    // A message with a string method but no id is a notification, so even an unknown tool or bad
    // params must stay unanswered. The blank lines include one made of U+00A0 and U+3000, which
    // are spaces only when decoded as Unicode.
    ProcessResult result = run_initialized({
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
        R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})",
        R"({"jsonrpc":"2.0","method":"no/such/notification"})",
        R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"nope"}})",
        R"({"jsonrpc":"2.0","method":"ping","params":[]})",
        R"({"jsonrpc":"2.0","id":5,"result":{}})",
        R"({"jsonrpc":"2.0","id":6,"error":{"code":-1,"message":"m"}})",
        // A response is never answered, whatever else is wrong with it.
        R"({"jsonrpc":"2.0","error":{"code":-32700,"message":"m"}})",
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"m"}})",
        R"({"id":{},"result":{}})",
        R"({"jsonrpc":"1.0","id":7,"result":null,"error":null})",
        "",
        " \t ",
        "\xC2\xA0\xE3\x80\x80",
        R"({"jsonrpc":"2.0","id":"last","method":"ping"})",
    });
    // The closing ping shows the server was still reading; without it, a server that stopped early
    // would pass with empty output.
    EXPECT_EQ(result.out, pong(R"("last")") + "\n");
}

TEST(McpEnvelope, FramingLikeTheDaemon) {
    ProcessOptions options;
    // The input is built by hand because the line endings and stray bytes are themselves under
    // test.
    options.input = initialize_line("2025-06-18") + "\r\n" +                                   // CRLF
                    "\t " + R"({"jsonrpc":"2.0","id":1,"method":"ping"})" + "\xE2\x80\x83\n" +  // Unicode space
                    "\xFF\xFE\n" +                                                                // not UTF-8
                    R"({"jsonrpc":"2.0","id":2,"method":"ping"})";                               // no final LF
    ProcessResult result = run_process(mcp_binary(), options);
    std::vector<std::string> lines = split_lines(result.out);
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_NE(lines[0].find(R"("protocolVersion":"2025-06-18")"), std::string::npos);
    EXPECT_EQ(lines[1], pong("1"));
    // The broken line is answered in its place, between the two pings, and does not stop the
    // reading.
    EXPECT_EQ(lines[2], error_line(kNoId, -32700, "Parse error: the line is not valid UTF-8"));
    // The end of input closes the last line just as a line feed would.
    EXPECT_EQ(lines[3], pong("2"));
    EXPECT_EQ(result.exit_code, 0);
}

TEST(McpEnvelope, StandardStreams) {
    // Empty input: the banner on standard error, nothing on standard output.
    ProcessResult empty = run_mcp({});
    // With no input there is no message to answer, so even the handshake must leave no output.
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "Tessivo MCP server v2.1.0 \xE2\x80\x94 JSON-RPC 2.0 on stdin/stdout\n");
    EXPECT_EQ(empty.exit_code, 0);

    // Every line on standard output is one response object.
    ProcessResult busy = run_initialized({"{", "[]", R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"});
    for (const std::string& line : split_lines(busy.out)) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(line.rfind("{", 0), 0u) << line;
        EXPECT_NE(line.find(R"("jsonrpc":"2.0")"), std::string::npos) << line;
    }
    // The loop passes on empty output, so the count proves that all three requests were answered.
    EXPECT_EQ(split_lines(busy.out).size(), 3u);
    // Errors go to the client only: standard error holds the same banner as in the idle run and
    // nothing more.
    EXPECT_EQ(busy.err, empty.err);
}

// A host that closed its end is told why the server stopped; no signal ends it.
TEST(McpEnvelope, ClosedOutputEndsTheServerWithItsReasonNotASignal) {
    ProcessOptions options;
    options.close_stdout = true;
    for (int i = 0; i < 2000; ++i) options.input += R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n";
    ProcessResult result = run_process(mcp_binary(), options);
    EXPECT_EQ(result.term_signal, 0);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("tessivo-mcp: cannot write to standard output: Broken pipe\n"), std::string::npos)
        << result.err;
}

TEST(McpEnvelope, HostileLinesGetTheirErrorsAndTheServerGoesOn) {
    // The outermost value is an array, so the expected answer is the batch error and not a
    // complaint about depth.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::string long_name(1 << 20, 'x');
    // The NUL is added as a char because a C string literal would end there. It sits unescaped
    // inside a JSON string, where control characters are not allowed.
    ProcessResult result = run_initialized({
        deep,
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + long_name + R"("}})",
        std::string(R"({"jsonrpc":"2.0","id":2,"method":"p)") + '\0' + "ng\"}",
        R"({"jsonrpc":"2.0","id":3,"method":"ping"})",
    });
    std::vector<std::string> lines = split_lines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], error_line(kNoId, -32600, "Invalid Request: batches are not supported"));
    // The name is echoed in full, so this single response line is longer than 1,048,576 bytes.
    EXPECT_EQ(lines[1], error_line("1", -32602, "Unknown tool: " + long_name));
    // Only the start is compared, which leaves the wording and position of the parse error open.
    // The code can be matched there because error sorts first among the keys.
    EXPECT_EQ(lines[2].rfind(R"({"error":{"code":-32700,)", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], pong("3"));
}

// tools/list and server/discover go out by reference to bytes kept for the
// run: a long stream of them between other responses, through a pipe that
// takes a fraction of each write, must come out whole and in order.
TEST(McpEnvelope, KeptResultsComeOutWholeAndInOrderThroughAPipe) {
    const std::string stateless_meta =
        R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
        R"("io.modelcontextprotocol/clientCapabilities":{}})";
    const std::vector<std::string> kinds = {
        R"("method":"tools/list")",
        R"("method":"ping")",
        R"("method":"tools/list","params":{)" + stateless_meta + "}",
        R"("method":"server/discover","params":{)" + stateless_meta + "}",
        R"("method":"tools/call","params":{"name":"roi","arguments":{"investment":2,"revenue":3}})",
    };
    const auto line = [&](std::size_t i) {
        return R"({"jsonrpc":"2.0","id":)" + std::to_string(i) + "," + kinds[i % kinds.size()] + "}";
    };
    // The response of each kind once, with its id cut out.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kinds.size(); ++i) lines.push_back(line(i));
    const ProcessResult once = run_initialized(lines, "2025-11-25");
    const std::vector<std::string> expected = split_lines(once.out);
    ASSERT_EQ(expected.size(), kinds.size());
    const auto without_id = [](std::string response, std::size_t id) {
        const std::string member = R"("id":)" + std::to_string(id) + ",";
        const std::size_t at = response.find(member);
        return at == std::string::npos ? response : response.erase(at, member.size());
    };

    // Far more kept results than one gathered write holds, megabytes in all.
    lines.clear();
    for (std::size_t i = 0; i < 1000; ++i) lines.push_back(line(i));
    const ProcessResult result = run_initialized(lines, "2025-11-25");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> responses = split_lines(result.out);
    ASSERT_EQ(responses.size(), lines.size());
    for (std::size_t i = 0; i < responses.size(); ++i) {
        const std::size_t kind = i % kinds.size();
        ASSERT_EQ(without_id(responses[i], i), without_id(expected[kind], kind)) << "response " << i;
    }
}

// Requests and replies alternate here, unlike in the tests that hand over all input at once. A
// reply held back in a buffer until more input or the exit would not reach read_line in time.
TEST(McpEnvelope, EachResponseIsFlushedBeforeTheNextLineIsRead) {
    Conversation server(mcp_binary(), {});
    bool ok = false;
    server.send(initialize_line("2024-11-05") + "\n");
    // The older protocol version must come back as requested, not replaced by a newer one.
    EXPECT_NE(server.read_line(ok).find(R"("protocolVersion":"2024-11-05")"), std::string::npos);
    // read_line reports through ok whether a line arrived; stopping here avoids talking on to a
    // server that no longer answers.
    ASSERT_TRUE(ok);
    for (int id = 1; id <= 3; ++id) {
        server.send(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})" "\n");
        // The id changes with each round, so a late or repeated reply to an earlier ping cannot
        // pass for this one.
        EXPECT_EQ(server.read_line(ok), pong(std::to_string(id)));
        ASSERT_TRUE(ok);
    }
    // After the last reply the server must still end normally, with exit code 0.
    EXPECT_EQ(server.finish(), 0);
}

}  // namespace
