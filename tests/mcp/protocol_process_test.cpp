// The raw protocol as a demanding client speaks it, one table: batches under
// each revision, ids given back as they were written, the requests a strict
// reader would refuse, arguments of the wrong type, and a message too long.
#include "mcp_session.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "daemon/line_loop.hpp"

namespace {

using tessivo::mcp_testing::initialize_line;
using tessivo::mcp_testing::run_initialized;
using tessivo::mcp_testing::run_mcp;
using tessivo::testing::ProcessResult;

// A request line with this id text; `params` is a JSON object or empty.
std::string request(const std::string& id, const std::string& method, const std::string& params = "") {
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":")" + method + "\"" +
           (params.empty() ? "" : R"(,"params":)" + params) + "}";
}

std::string ping(const std::string& id) { return request(id, "ping"); }

std::string call(const std::string& id, const std::string& tool, const std::string& arguments) {
    return request(id, "tools/call", R"({"name":")" + tool + R"(","arguments":)" + arguments + "}");
}

const std::string kInitialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";

std::string pong(const std::string& id) { return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{}})"; }

// The id of a response to a message whose id could not be read: there is
// none, as MCP's schema has it (no null id).
const std::string kNoId;

// `message` as it appears inside the JSON string.
std::string error_line(const std::string& id, int code, const std::string& message) {
    return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"("},)" +
           (id.empty() ? "" : R"("id":)" + id + ",") + R"("jsonrpc":"2.0"})";
}

// How a refusal of unknown arguments ends for ohm.
const std::string kOhmTakes = R"((ohm takes \"power\", \"current\", \"resistance\", \"voltage\"))";

std::string tool_error_line(const std::string& id, const std::string& text) {
    return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{"content":[{"text":")" + text +
           R"(","type":"text"}],"isError":true}})";
}

// The result of a successful call whose daemon reply is `reply`, written as
// it appears inside a JSON string and as the object itself.
std::string call_result(const std::string& id, const std::string& reply) {
    std::string escaped;
    for (char c : reply) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return R"({"id":)" + id + R"(,"jsonrpc":"2.0","result":{"content":[{"text":")" + escaped +
           R"(","type":"text"}],"structuredContent":)" + reply + "}}";
}

const std::string kRoiArguments = R"({"investment":1000,"revenue":1500})";
std::string roi_result(const std::string& id) {
    return call_result(id, R"({"profit":"500","roi":"50 %","tool":"roi"})");
}

const std::string kOhmArguments = R"({"current":2,"resistance":4})";
std::string ohm_result(const std::string& id) {
    return call_result(id, "{\"current\":\"2 Amps(A)\",\"power\":\"16 Watts(W)\",\"resistance\":\"4 Ohms(\u03A9)\","
                           "\"tool\":\"ohm\",\"voltage\":\"8 Volts(V)\"}");
}

// A batch of pings with the ids 1 to n, and their pongs joined by commas.
std::string pings(int n) {
    std::string batch = "[";
    for (int id = 1; id <= n; ++id) {
        if (id > 1) batch += ',';
        batch += ping(std::to_string(id));
    }
    return batch + "]";
}
std::string pongs(int n) {
    std::string joined;
    for (int id = 1; id <= n; ++id) {
        if (id > 1) joined += ',';
        joined += pong(std::to_string(id));
    }
    return joined;
}

std::string nested(std::size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

const std::string kNoBatches = "Invalid Request: batches are not supported";
const std::string kBeyondDouble = "must be a number of magnitude at most 1.7976931348623157e308";

// One message and the exact line it gets ("" for none), under a revision
// ("" for a session that was never initialized). The messages of one
// revision go to one server in table order.
struct Exchange {
    std::string version;
    std::string message;
    std::string response;
};

std::vector<Exchange> exchanges() {
    const std::string batch_of_pings = "[" + ping("1") + "," + ping("2") + "]";
    std::vector<Exchange> table = {
        // Batches: only 2025-03-26 has them.
        {"2025-03-26", "[" + ping("1") + "," + call("2", "roi", kRoiArguments) + "]",
         "[" + pong("1") + "," + roi_result("2") + "]"},
        {"2025-03-26", "[" + ping("1") + "," + kInitialized + "," + ping(R"("b")") + "]",
         "[" + pong("1") + "," + pong(R"("b")") + "]"},
        {"2025-03-26", "[" + kInitialized + "," + kInitialized + "]", ""},
        {"2025-03-26", R"([{"jsonrpc":"2.0","id":5,"result":{}}])", ""},
        {"2025-03-26", " [ ] ", error_line(kNoId, -32600, "Invalid Request: a batch must hold at least one message")},
        {"2025-03-26", R"([1,"x",[]])",
         "[" + error_line(kNoId, -32600, "Invalid Request: a message must be a JSON object") + "," +
             error_line(kNoId, -32600, "Invalid Request: a message must be a JSON object") + "," +
             error_line(kNoId, -32600, "Invalid Request: a message must be a JSON object") + "]"},
        {"2025-03-26", "[" + initialize_line("2025-03-26", "7") + "," + ping("8") + "]",
         "[" + error_line("7", -32600, "Invalid Request: initialize must not be part of a batch") + "," + pong("8") +
             "]"},
        // Only a request naming its revision in _meta is kept out of a batch;
        // server/discover without it is answered as it is outside one.
        {"2025-03-26",
         "[" + request("3", "server/discover") + "," + request("4", "server/discover", "{}") + "," +
             request("5", "tools/list",
                     R"({"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
                     R"("io.modelcontextprotocol/clientCapabilities":{}}})") +
             "]",
         "[" + error_line("3", -32602, "Invalid params: params must be an object holding _meta") + "," +
             error_line("4", -32602, "Invalid params: _meta needs io.modelcontextprotocol/protocolVersion") + "," +
             error_line("5", -32600,
                        "Invalid Request: a request naming its protocol version in _meta must not be part of a batch") +
             "]"},
        {"2025-03-26", "[" + request("1", "nope") + R"(,{"foo":"boo"},)" + call("2", "ohm", R"({"current":"2"})") + "]",
         "[" + error_line("1", -32601, "Method not found: nope") + "," +
             error_line(kNoId, -32600, R"(Invalid Request: jsonrpc must be \"2.0\")") + "," +
             error_line("2", -32602, "Invalid arguments: current must be a number") + "]"},
        // A batch that is not JSON gets the parse error alone.
        {"2025-03-26", "[" + ping("1") + ",",
         error_line(kNoId, -32700, "Parse error: EOF while parsing a value at line 1 column 42")},
        {"2025-03-26", "[" + ping("1") + "]]",
         error_line(kNoId, -32700, "Parse error: trailing characters at line 1 column 43")},
        {"2025-03-26", pings(256), "[" + pongs(256) + "]"},
        {"2025-03-26", pings(257),
         error_line(kNoId, -32600, "Invalid Request: a batch may hold at most 256 messages")},
        {"2025-03-26", ping("9"), pong("9")},
        {"2024-11-05", batch_of_pings, error_line(kNoId, -32600, kNoBatches)},
        {"2025-06-18", batch_of_pings, error_line(kNoId, -32600, kNoBatches)},
        {"2025-11-25", batch_of_pings, error_line(kNoId, -32600, kNoBatches)},
        {"2025-11-25", "[]", error_line(kNoId, -32600, kNoBatches)},
        {"", batch_of_pings, error_line(kNoId, -32600, kNoBatches)},

        // Ids come back as the text they were sent as.
        {"2025-11-25", ping("123456789012345678901234567890"), pong("123456789012345678901234567890")},
        {"2025-11-25", ping("-98765432109876543210"), pong("-98765432109876543210")},
        {"2025-11-25", ping("1e3"), pong("1e3")},
        {"2025-11-25", ping("2.50E-1"), pong("2.50E-1")},
        {"2025-11-25", ping("-0"), pong("-0")},
        {"2025-11-25", ping("1e400"), pong("1e400")},
        {"2025-11-25", ping(R"("\u0041b\"")"), pong(R"("Ab\"")")},
        {"2025-11-25", request(R"("\u00e9")", R"(n\u00e9\"\n)"),
         error_line("\"\u00e9\"", -32601, "Method not found: n\u00e9\\\"\\n")},
        {"2025-11-25", request("100000000000000000001", "nope"),
         error_line("100000000000000000001", -32601, "Method not found: nope")},
        {"2025-11-25", R"({"jsonrpc":"1.0","id":1.50})", error_line("1.50", -32600, R"(Invalid Request: jsonrpc must be \"2.0\")")},

        // What a strict reader refuses is answered with its id.
        {"2025-11-25", call("10", "ohm", R"({"current":1e400,"resistance":4})"),
         tool_error_line("10", "Invalid arguments: current " + kBeyondDouble)},
        {"2025-06-18", call("10", "ohm", R"({"current":-1e400,"resistance":4})"),
         error_line("10", -32602, "Invalid arguments: current " + kBeyondDouble)},
        {"2025-11-25", call("11", "ohm", R"({"current":2,"resistance":4,"extra":1e400})"),
         tool_error_line("11", R"(Invalid arguments: unknown argument \"extra\" )" + kOhmTakes)},
        {"2025-11-25", request("12", "ping", R"({"_meta":{"x":-1e999}})"), pong("12")},
        {"2025-11-25", request("13", "ping", R"({"_meta":)" + nested(200) + "}"), pong("13")},
        {"2025-11-25", request("14", "ping", R"({"_meta":)" + nested(100000, "{}") + "}"), pong("14")},
        {"2025-11-25", call("15", "ohm", R"({"current":2,"resistance":)" + nested(300, "4") + "}"),
         tool_error_line("15", "Invalid arguments: resistance must be a number")},
        {"2025-06-18",
         R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"ohm","arguments":{"voltage":)" + nested(300) +
             R"(}},"id":"deep"})",
         error_line(R"("deep")", -32602, "Invalid arguments: voltage must be a number")},
        {"2025-06-18", R"({"jsonrpc":"2.0","id":16,"method":"tools/list","params":)" + nested(200) + "}",
         error_line("16", -32602, "Invalid params: params must be an object")},
        {"2025-06-18", R"({"jsonrpc":"2.0","id":)" + nested(200) + R"(,"method":"ping"})",
         error_line(kNoId, -32600, "Invalid Request: id must be a string or a number")},

        // Declared arguments of the wrong type, and undeclared members.
        {"2025-11-25", call("20", "ohm", R"({"current":"2","resistance":4})"),
         tool_error_line("20", "Invalid arguments: current must be a number")},
        {"2025-11-25", call("21", "ohm", R"({"current":2,"resistance":[4]})"),
         tool_error_line("21", "Invalid arguments: resistance must be a number")},
        {"2025-11-25", call("22", "margin", R"({"cost":true,"sell":null})"),
         tool_error_line("22", "Invalid arguments: cost must be a number; sell must be a number")},
        {"2025-11-25", call("23", "electricity", R"({"watts":{},"days":"30","rate":0.1})"),
         tool_error_line("23", "Invalid arguments: watts must be a number; days must be a number")},
        {"2025-11-25", call("24", "token_cost", R"({"model":7,"input_tokens":5})"),
         tool_error_line("24", "Invalid arguments: model must be a string")},
        {"2025-11-25", call("25", "token_cost", R"({"model":null})"),
         tool_error_line("25", "Invalid arguments: model must be a string")},
        {"2025-11-25", call("26", "ohm", R"({"Current":"2","extra":[1],"current":2,"resistance":4})"),
         tool_error_line("26", R"(Invalid arguments: unknown arguments \"Current\", \"extra\" )" + kOhmTakes)},
        {"2025-11-25", call("27", "ohm", R"({"current":"2","current":2,"resistance":4})"), ohm_result("27")},
        {"2025-06-18", call("20", "ohm", R"({"current":"2","resistance":4})"),
         error_line("20", -32602, "Invalid arguments: current must be a number")},
        {"2025-06-18", call("21", "roi", R"({"investment":[1000],"revenue":"1500"})"),
         error_line("21", -32602, "Invalid arguments: investment must be a number; revenue must be a number")},
        {"2025-03-26", call("20", "break_even", R"({"fixed":false})"),
         error_line("20", -32602, "Invalid arguments: fixed must be a number")},
        {"2024-11-05", call("20", "token_cost", R"({"model":["gpt-4o"]})"),
         error_line("20", -32602, "Invalid arguments: model must be a string")},

        // A message over the limit is skipped, and the next one served.
        {"2025-11-25", ping("31") + std::string(tessivo::daemon::kMaxLineBytes + (1 << 20), ' '),
         error_line(kNoId, -32600, "Invalid Request: message too long: the limit is 67108864 bytes")},
        {"2025-11-25", call("30", "ohm", kOhmArguments), ohm_result("30")},
    };
    return table;
}

TEST(McpProtocol, EachMessageGetsItsExactAnswer) {
    std::map<std::string, std::vector<const Exchange*>> by_version;
    const std::vector<Exchange> table = exchanges();
    for (const Exchange& exchange : table) by_version[exchange.version].push_back(&exchange);

    for (const auto& [version, group] : by_version) {
        SCOPED_TRACE("protocol version " + (version.empty() ? std::string("none") : version));
        std::vector<std::string> lines;
        std::string expected;
        for (const Exchange* exchange : group) {
            lines.push_back(exchange->message);
            if (!exchange->response.empty()) expected += exchange->response + "\n";
        }
        const ProcessResult result = version.empty() ? run_mcp(lines) : run_initialized(lines, version);
        EXPECT_EQ(result.exit_code, 0);
        // Line by line, so a mismatch shows which answer went wrong.
        std::vector<std::string> got = tessivo::mcp_testing::split_lines(result.out);
        std::vector<std::string> want = tessivo::mcp_testing::split_lines(expected);
        ASSERT_EQ(got.size(), want.size()) << result.out.substr(0, 4000);
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "answer " << i;
    }
}

}  // namespace
