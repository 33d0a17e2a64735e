// Requests of MCP 2026-07-28, which carry their protocol version in _meta and
// need no initialize: one table of raw exchanges on a server that was never
// initialized, the tool list of both eras side by side, and a client that
// mixes the eras on one process.
#include "mcp_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"

namespace {

namespace json = tessivo::json;
using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::instructions;
using tessivo::mcp_testing::kCapabilities;
using tessivo::mcp_testing::run_mcp;
using tessivo::mcp_testing::split_lines;
using tessivo::testing::ProcessResult;

// _meta as the official client sends it, or with its members replaced.
std::string meta(const std::string& members =
                     R"("io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
                     R"("io.modelcontextprotocol/clientInfo":{"name":"pipe-test","version":"1"},)"
                     R"("io.modelcontextprotocol/clientCapabilities":{})") {
    // The members go in as raw text, so an argument replaces all three defaults at once. Passing
    // just the protocolVersion member gives a _meta without clientCapabilities, which is how the
    // request with id 24 comes to lack them.
    return R"("_meta":{)" + members + "}";
}

// A request with this id and method whose params hold `params` (members, no braces).
std::string request(const std::string& id, const std::string& method, const std::string& params = meta()) {
    // The id is pasted as raw JSON, so a string id must bring its own quotes: R"("d")" becomes
    // "id":"d", while "6" becomes the number 6. The method gets its quotes here. Empty params
    // leave "params":{}, an object without _meta, as the request with id 20 needs.
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":")" + method + R"(","params":{)" + params + "}}";
}

std::string call(const std::string& id, const std::string& tool, const std::string& arguments) {
    // The tool name is quoted here, but arguments must be a complete JSON value, braces included.
    // The default _meta is added last, so a call built this way passes the version and capability
    // checks and tests the tool itself.
    return request(id, "tools/call", R"("name":")" + tool + R"(","arguments":)" + arguments + "," + meta());
}

// The server's identity in a result's _meta: a tool call's without the icons.
std::string result_meta(bool with_icons) {
    return R"("_meta":{"io.modelcontextprotocol/serverInfo":)" +
           tessivo::mcp_testing::server_info("2026-07-28", with_icons) + "}";
}
// Constants of one file that are built at run time are built from top to bottom. These two must
// stay above call_result's first use in kExchanges and above kDiscovered, or their text would be
// read before it exists.
const std::string kResultMeta = result_meta(true);
const std::string kCallMeta = result_meta(false);

// The tests compare whole lines as text, so the members stand in the exact order the server writes
// them, without spaces. The message is pasted in unescaped: one with a quote or backslash would
// have to arrive already escaped.
std::string error_line(const std::string& id, int code, const std::string& message) {
    return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"("},"id":)" + id +
           R"(,"jsonrpc":"2.0"})";
}

// The requested version is raw JSON, quotes included, because the server echoes what it was sent.
// The request with id 12 depends on this: its version ends in an escaped NUL, must not match the
// supported one, and must come back with the escape intact.
std::string unsupported(const std::string& id, const std::string& requested) {
    return R"({"error":{"code":-32022,"data":{"requested":)" + requested +
           R"(,"supported":["2026-07-28"]},"message":"Unsupported protocol version"},"id":)" + id +
           R"(,"jsonrpc":"2.0"})";
}

// A complete tools/call result whose content is this text, with the
// structured reply when the call succeeded.
std::string call_result(const std::string& id, const std::string& text, const std::string& structured) {
    // An empty structured string selects the failure form: isError is added and structuredContent
    // left out, while resultType stays "complete" in both. The text lands inside a JSON string, so
    // the caller must pass it already escaped.
    return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{)" + kCallMeta + R"(,"content":[{"text":")" + text +
           R"(","type":"text"}],)" + (structured.empty() ? R"("isError":true,)" : "") + R"("resultType":"complete")" +
           (structured.empty() ? "" : R"(,"structuredContent":)" + structured) + "}}";
}

// The id "d" is part of the constant, so just requests sent with that id can be compared with it.
// The ttlMs is one day in milliseconds: 24 * 60 * 60 * 1000 = 86400000.
const std::string kDiscovered = R"({"id":"d","jsonrpc":"2.0","result":{)" + kResultMeta +
                                R"(,"cacheScope":"public","capabilities":)" + kCapabilities + R"(,"instructions":")" +
                                instructions() +
                                R"(","resultType":"complete","supportedVersions":["2026-07-28"],"ttlMs":86400000}})";

// For investment 1000 and revenue 1500 the profit is 1500 - 1000 = 500, and 500 / 1000 gives 50 %.
// kRoiText is the same object escaped once more, since it travels inside a JSON string; change the
// two together.
const std::string kRoiReply = R"({"profit":"500","roi":"50 %","tool":"roi"})";
const std::string kRoiText = R"({\"profit\":\"500\",\"roi\":\"50 %\",\"tool\":\"roi\"})";

// Shared by two cases: params without any _meta, and a _meta that is an array. Both are answered
// as a missing version, not as a wrong type.
const std::string kMissingVersion = "Invalid params: _meta needs io.modelcontextprotocol/protocolVersion";

struct Exchange {
    std::string message;
    std::string response;  // "" for none
};

// All messages go to one process in this order, and answers are matched by position, not by id, so
// ids may repeat. Some rows fix which check wins: id 11 has neither a tool name nor
// clientCapabilities, and id 12 names an unknown method, yet both get the version error. In the
// second row 1e999 is too large for a double, but it sits under an unknown _meta key and must not
// spoil the request.
const std::vector<Exchange> kExchanges = {
    {request(R"("d")", "server/discover"), kDiscovered},
    // Whatever else _meta holds, and in any order.
    {request(R"("d")", "server/discover",
             R"("_meta":{"traceparent":"00-0af7651916cd43dd8448eb211c80319c-00f067aa0ba902b7-01",)"
             R"("io.modelcontextprotocol/clientCapabilities":{"elicitation":{}},"x":[[[1e999]]],)"
             R"("io.modelcontextprotocol/protocolVersion":"2026-07-28"},"extra":1)"),
     kDiscovered},
    {call("1", "roi", R"({"investment":1000,"revenue":1500})"), call_result("1", kRoiText, kRoiReply)},
    {call("2", "ohm", R"({"power":-5,"current":2})"),
     call_result("2", "power and resistance must be non-negative", "")},
    {call("3", "roi", R"({"investment":"1000","revenue":true})"),
     call_result("3", "Invalid arguments: investment must be a number; revenue must be a number", "")},
    {call("4", "ohms", "{}"), error_line("4", -32602, "Unknown tool: ohms")},
    {call("5", "help", R"({"name":"ohm"})"), error_line("5", -32602, "Unknown tool: help")},
    {request("6", "tools/call", R"("name":7,)" + meta()), error_line("6", -32602, "Invalid params: name must be a string")},
    {request("7", "tools/call", R"("name":"roi","arguments":[1],)" + meta()),
     error_line("7", -32602, "Invalid params: arguments must be an object")},
    {request("8", "tools/list", R"("cursor":"x",)" + meta()), error_line("8", -32602, "Invalid params: unknown cursor")},

    // The version first: an unsupported one whatever the method, a legacy one included.
    {request("10", "server/discover", meta(R"("io.modelcontextprotocol/protocolVersion":"1900-01-01")")),
     unsupported("10", R"("1900-01-01")")},
    {request("11", "tools/call", meta(R"("io.modelcontextprotocol/protocolVersion":"2025-11-25")")),
     unsupported("11", R"("2025-11-25")")},
    {request("12", "no/such/method", meta(R"("io.modelcontextprotocol/protocolVersion":"2026-07-28\u0000")")),
     unsupported("12", R"("2026-07-28\u0000")")},
    {request("13", "server/discover", meta(R"("io.modelcontextprotocol/protocolVersion":20260728)")),
     error_line("13", -32602, "Invalid params: io.modelcontextprotocol/protocolVersion must be a string")},
    {request("14", "tools/list", meta(R"("io.modelcontextprotocol/protocolVersion":null)")),
     error_line("14", -32602, "Invalid params: io.modelcontextprotocol/protocolVersion must be a string")},

    // The other keys a request must carry.
    {request("20", "server/discover", ""), error_line("20", -32602, kMissingVersion)},
    {request("21", "server/discover", R"("_meta":[])"), error_line("21", -32602, kMissingVersion)},
    {R"({"jsonrpc":"2.0","id":22,"method":"server/discover"})",
     error_line("22", -32602, "Invalid params: params must be an object holding _meta")},
    {R"({"jsonrpc":"2.0","id":23,"method":"server/discover","params":[]})",
     error_line("23", -32602, "Invalid params: params must be an object holding _meta")},
    {request("24", "tools/list", meta(R"("io.modelcontextprotocol/protocolVersion":"2026-07-28")")),
     error_line("24", -32602, "Invalid params: _meta needs io.modelcontextprotocol/clientCapabilities")},
    {request("25", "tools/list",
             meta(R"("io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":true)")),
     error_line("25", -32602, "Invalid params: io.modelcontextprotocol/clientCapabilities must be an object")},

    // What 2026-07-28 removed, and what it never had.
    {request("30", "ping"), error_line("30", -32601, "Method not found: ping")},
    {request("31", "logging/setLevel", R"("level":"debug",)" + meta()),
     error_line("31", -32601, "Method not found: logging/setLevel")},
    {request("32", "initialize", R"("protocolVersion":"2025-11-25","capabilities":{},)" + meta()),
     error_line("32", -32601, "Method not found: initialize")},
    {request("33", "prompts/list"), error_line("33", -32601, "Method not found: prompts/list")},

    // No answer: notifications, a cancel for a request already answered, responses.
    {R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1,"reason":"late",)" + meta() + "}}",
     ""},
    {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"roi",)" + meta() + "}}", ""},
    {R"({"jsonrpc":"2.0","id":"s1","result":{"resultType":"complete"}})", ""},
    {R"({"jsonrpc":"2.0","error":{"code":-32601,"message":"no"}})", ""},

    // No batches in this revision: one error for the whole array.
    {"[" + request("40", "server/discover") + "," + call("41", "roi", "{}") + "]",
     R"({"error":{"code":-32600,"message":"Invalid Request: batches are not supported"},"jsonrpc":"2.0"})"},

    // The same request again gets the same answer: nothing was kept.
    {call("1", "roi", R"({"investment":1000,"revenue":1500})"), call_result("1", kRoiText, kRoiReply)},
};

TEST(McpStateless, EachRequestGetsItsExactAnswer) {
    std::vector<std::string> lines;
    std::string expected;
    for (const Exchange& exchange : kExchanges) {
        lines.push_back(exchange.message);
        // Silent rows add nothing to the expected text, so a stray answer to a notification shows
        // up as a wrong count. It also means that the answer number in a failure is not the row
        // number: rows after the four silent ones are reported four lower.
        if (!exchange.response.empty()) expected += exchange.response + "\n";
    }
    const ProcessResult result = run_mcp(lines);
    // Error answers are normal traffic: the process must still end with 0 after a run full of
    // them.
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> got = split_lines(result.out);
    const std::vector<std::string> want = split_lines(expected);
    // The loop below indexes got up to want.size(), so a wrong count has to stop the test here.
    ASSERT_EQ(got.size(), want.size()) << result.out;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "answer " << i;
}

json::Object parsed_result(const std::string& line) {
    json::ParseResult parsed = json::parse(line);
    // A failed parse leaves this pointer null, and each later step hands null on, so a single
    // check below covers bad JSON, a response that is no object, and a missing or non-object
    // result.
    const json::Value* value = std::get_if<json::Value>(&parsed);
    const json::Object* response = value != nullptr ? value->as_object() : nullptr;
    const json::Value* result = response != nullptr ? response->find("result") : nullptr;
    if (result == nullptr || result->as_object() == nullptr) {
        // ASSERT macros return void and cannot be used in a function with a return value. The
        // failure is recorded here and the caller goes on with an empty object.
        ADD_FAILURE() << "no result: " << line.substr(0, 300);
        return {};
    }
    // Returned as a copy, because the pointers lead into parsed, which ends with this function.
    return *result->as_object();
}

TEST(McpStateless, ToolListIsTheLegacyOneWithCacheHints) {
    const ProcessResult result = run_mcp({
        initialize_line("2025-11-25"),
        R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})",
        request("2", "tools/list"),
    });
    const std::vector<std::string> lines = split_lines(result.out);
    // The first line answers initialize; the legacy list is lines[1] and the stateless one
    // lines[2].
    ASSERT_EQ(lines.size(), 3u) << result.out;
    json::Object legacy = parsed_result(lines[1]);
    json::Object stateless = parsed_result(lines[2]);
    for (const char* added : {"_meta", "cacheScope", "resultType", "ttlMs"}) {
        EXPECT_EQ(legacy.find(added), nullptr) << added;
        ASSERT_NE(stateless.find(added), nullptr) << added;
        // Copying the four added members into the legacy result removes the permitted differences.
        // The comparison after the loop then fails on a change in the tools or on a fifth added
        // member.
        legacy.set(added, *stateless.find(added));
    }
    EXPECT_EQ(json::Value(legacy), json::Value(stateless));
}

// Each request's own _meta decides: a stateless request neither needs nor
// changes the legacy session, and initialize may come at any point.
TEST(McpStateless, ClientsOfBothErasShareOneProcess) {
    // The same bytes are sent before and after initialize, so the differing answers, an error and
    // then a list, can come from nothing but the session state.
    const std::string legacy_list = R"({"jsonrpc":"2.0","id":"L","method":"tools/list"})";
    const ProcessResult result = run_mcp({
        request(R"("d")", "server/discover"),
        legacy_list,
        initialize_line("2025-03-26", "1"),
        request(R"("d")", "server/discover"),
        legacy_list,
        request("2", "ping"),
        R"({"jsonrpc":"2.0","id":3,"method":"ping"})",
        std::string(R"([{"jsonrpc":"2.0","id":4,"method":"ping"},)") + request("5", "server/discover") + "]",
    });
    const std::vector<std::string> lines = split_lines(result.out);
    // Eight messages give eight lines, as the batch is answered by one array on one line. Index n
    // below is therefore the answer to message n.
    ASSERT_EQ(lines.size(), 8u) << result.out;
    EXPECT_EQ(lines[0], kDiscovered);
    EXPECT_EQ(lines[1], error_line(R"("L")", -32602,
                                   "Invalid params: name io.modelcontextprotocol/protocolVersion in _meta, or send "
                                   "initialize first"));
    EXPECT_NE(lines[2].find(R"("protocolVersion":"2025-03-26")"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], kDiscovered);
    // rfind with position 0 can match at the start alone, so this is a prefix test. It also shows
    // that the legacy form is still in use after the stateless request: the result opens with
    // tools, not with _meta.
    EXPECT_EQ(lines[4].rfind(R"({"id":"L","jsonrpc":"2.0","result":{"tools":[)", 0), 0u) << lines[4];
    // Two pings differ in their _meta: this one carries it and meets the revision without ping,
    // while the next has none and is served by the legacy session.
    EXPECT_EQ(lines[5], error_line("2", -32601, "Method not found: ping"));
    EXPECT_EQ(lines[6], R"({"id":3,"jsonrpc":"2.0","result":{}})");
    // In the one revision with batches, a stateless request is still no element of one.
    EXPECT_EQ(lines[7], R"([{"id":4,"jsonrpc":"2.0","result":{}},)" +
                            error_line("5", -32600,
                                       "Invalid Request: a request naming its protocol version in _meta must not be "
                                       "part of a batch") +
                            "]");
}

}  // namespace
