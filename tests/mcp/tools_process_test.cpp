// tools/list and tools/call behind pipes, checked against what `tessivo --daemon`
// answers for the same tools and members.
#include "mcp_session.hpp"
#include "json_reading.hpp"
#include "daemon/catalogue.hpp"

#include "calculator_goldens.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

namespace {

using tessivo::mcp_testing::member;
using tessivo::mcp_testing::parse;
using tessivo::mcp_testing::text_of;

namespace json = tessivo::json;
using tessivo::mcp_testing::run_initialized;
using tessivo::mcp_testing::split_lines;
using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;

// The calculators' names, in catalogue order.
const std::vector<std::string> kTools = [] {
    std::vector<std::string> names;
    // Order matters: the tests use one index for kTools, kCalculators and the listed tools, so
    // entry i must be the same calculator in each.
    for (const auto& calculator : tessivo::golden::kCalculators) names.emplace_back(calculator.tool);
    return names;
}();

// A value that is no object gives the empty set, just as an empty object does. Since a set has no
// order, comparisons through it check which members exist, not how they are arranged.
std::set<std::string> keys(const json::Value& value) {
    std::set<std::string> names;
    if (const json::Object* object = value.as_object()) {
        for (const auto& [key, _] : *object) names.insert(key);
    }
    return names;
}

// A structured result with its notes left out: the daemon's reply.
json::Value without_notes(const json::Value& structured) {
    const json::Object* object = structured.as_object();
    // A failed call has no structuredContent object, so whatever stands in its place passes
    // through unchanged.
    if (object == nullptr) return structured;
    json::Object kept;
    for (const auto& [key, value] : *object) {
        if (key != "notes") kept.set(key, value);
    }
    return json::Value(std::move(kept));
}

// The daemon's reply lines to these request lines.
std::vector<std::string> daemon_replies(const std::vector<std::string>& requests) {
    ProcessOptions options;
    options.args = {"--daemon"};
    // All requests go to a single daemon as one input, one per line, so reply i belongs to request
    // i.
    for (const std::string& request : requests) options.input += request + "\n";
    ProcessResult result = tessivo::testing::run_process(tessivo::testing::tessivo_binary(), options);
    std::vector<std::string> lines = split_lines(result.out);
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // wrong count is reported and the lines are returned all the same.
    EXPECT_EQ(lines.size(), requests.size());
    return lines;
}

// The `result` members of the server's responses, in order.
std::vector<json::Value> results(const std::vector<std::string>& requests) {
    ProcessResult result = run_initialized(requests);
    std::vector<json::Value> found;
    // One entry is added per output line, whatever the line holds, so an error response still
    // takes its place and the later results keep the index of their request.
    for (const std::string& line : split_lines(result.out)) found.push_back(member(parse(line), "result"));
    EXPECT_EQ(found.size(), requests.size()) << result.out;
    return found;
}

std::string call_line(int id, const std::string& tool, const std::string& arguments) {
    // The brace opened here is closed by the first of the two at the end of the message. Empty
    // arguments leave the member out, whereas "{}" sends an empty object, and the two are separate
    // cases for the server.
    std::string params = R"({"name":")" + tool + "\"";
    if (!arguments.empty()) params += R"(,"arguments":)" + arguments;
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":)" + params + "}}";
}

// The daemon request with the same members as these arguments.
std::string daemon_line(const std::string& tool, const std::string& arguments) {
    // The daemon takes the inputs beside the tool name, so the outer braces are cut off:
    // {"current":2} for ohm becomes {"tool":"ohm","current":2}. The size check sends both "" and
    // "{}" to {"tool":"ohm"}; without it, substr(1) on an empty string would throw.
    const std::string inner = arguments.size() > 2 ? arguments.substr(1, arguments.size() - 2) : "";
    return R"({"tool":")" + tool + "\"" + (inner.empty() ? "" : "," + inner) + "}";
}

TEST(McpTools, ListDescribesTheCatalogue) {
    std::vector<std::string> help_requests;
    // The daemon's help replies are the reference for descriptions and parameter names, so this
    // test needs no copy of those texts. One request per tool keeps help[i] in step with
    // kTools[i].
    for (const std::string& tool : kTools) help_requests.push_back(R"({"tool":"help","name":")" + tool + R"("})");
    const std::vector<std::string> help = daemon_replies(help_requests);

    const std::vector<json::Value> listed = results({R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(keys(listed[0]), std::set<std::string>{"tools"});  // one page: no nextCursor
    const json::Array* tools = member(listed[0], "tools").as_array();
    ASSERT_NE(tools, nullptr);
    // The loop below indexes the listed tools by position, so the counts must agree first. The
    // name check inside it then proves the order as well.
    ASSERT_EQ(tools->size(), kTools.size());

    for (std::size_t i = 0; i < kTools.size(); ++i) {
        SCOPED_TRACE(kTools[i]);
        const json::Value& tool = (*tools)[i];
        const json::Value help_reply = parse(help[i]);
        // The whole set is compared, so a member added to the listing fails here just as a missing
        // one does.
        EXPECT_EQ(keys(tool), (std::set<std::string>{"_meta", "annotations", "description", "inputSchema", "name",
                                                     "outputSchema", "title"}));
        // The card a host of MCP Apps shows it with, in the nested and the flat form.
        const std::string card = "ui://tessivo/" + kTools[i];
        EXPECT_EQ(json::to_string(member(tool, "_meta")),
                  R"({"ui":{"resourceUri":")" + card + R"("},"ui/resourceUri":")" + card + R"("})");
        EXPECT_EQ(json::to_string(member(tool, "annotations")),
                  R"({"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true})");
        EXPECT_EQ(text_of(member(tool, "name")), kTools[i]);
        EXPECT_EQ(text_of(member(tool, "title")), tessivo::golden::kCalculators[i].title);
        EXPECT_EQ(member(tool, "description"), member(help_reply, "description"));

        const json::Value& input = member(tool, "inputSchema");
        // Nothing required, nothing else taken.
        EXPECT_EQ(keys(input), (std::set<std::string>{"additionalProperties", "properties", "type"}));
        EXPECT_EQ(member(input, "additionalProperties"), json::Value(false));
        EXPECT_EQ(text_of(member(input, "type")), "object");
        std::set<std::string> params;
        for (const json::Value& name : *member(help_reply, "params").as_array()) params.insert(text_of(name));
        // The schema must offer exactly the parameters that the daemon's help names: an extra
        // input is as wrong as a missing one.
        EXPECT_EQ(keys(member(input, "properties")), params);
        for (const std::string& param : params) {
            const json::Value& property = member(member(input, "properties"), param);
            // This input hides the schema of the same name above. It stays null when no catalogue
            // entry bears the parameter's name, and the assertion after the search stops the test
            // before it is dereferenced.
            const tessivo::daemon::ToolInput* input = nullptr;
            for (const auto& each : tessivo::daemon::find_tool(kTools[i])->inputs) input = each.name == param ? &each : input;
            ASSERT_NE(input, nullptr) << param;
            // An input with a fixed choice, such as the model of token_cost, is declared a string;
            // the remaining inputs are numbers.
            EXPECT_EQ(text_of(member(property, "type")), input->choice ? "string" : "number") << param;
            EXPECT_FALSE(text_of(member(property, "description")).empty()) << param;
        }
    }

    // Positions 3 and 4 follow catalogue order and must be the tools with the model and the days
    // input. A calculator inserted before them shifts both indexes.
    const json::Value& model = member(member(member((*tools)[3], "inputSchema"), "properties"), "model");
    EXPECT_EQ(json::to_string(member(model, "enum")),
              R"(["GPT-4o","GPT-4","GPT-3.5 Turbo","Claude 3.5 Sonnet","Claude 3 Opus","Claude 3 Haiku"])");
    EXPECT_EQ(text_of(member(model, "default")), "GPT-4o");
    const json::Value& days = member(member(member((*tools)[4], "inputSchema"), "properties"), "days");
    EXPECT_EQ(member(days, "default").number(), 30);
}

TEST(McpTools, OutputSchemaNamesEveryMemberOfEveryReply) {
    // The list takes id 0 and result 0, so the call for tool i is request i + 1 and its result is
    // found[i + 1].
    std::vector<std::string> requests = {R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})"};
    // No arguments; a calculator that refuses some inputs gets 1 for each, which it computes from.
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const auto& calculator = tessivo::golden::kCalculators[i];
        std::string arguments;
        for (std::string_view param : calculator.params) {
            // With no refusal text the loop ends at its first parameter and the arguments stay
            // empty, so the call goes out without them.
            if (calculator.refusal.empty()) break;
            // The first parameter opens the object and later ones put a comma in front. For two
            // parameters a and b the text grows from {"a":1 to {"a":1,"b":1, and the closing brace
            // follows when the call line is made.
            arguments.append(arguments.empty() ? "{\"" : ",\"").append(param).append("\":1");
        }
        requests.push_back(call_line(int(i) + 1, kTools[i], arguments.empty() ? "" : arguments + "}"));
    }
    const std::vector<json::Value> found = results(requests);
    ASSERT_EQ(found.size(), requests.size());
    const json::Array& tools = *member(found[0], "tools").as_array();
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        SCOPED_TRACE(kTools[i]);
        const json::Value& schema = member(tools[i], "outputSchema");
        // Notes appear just for results without a value, so they are taken out here and put back
        // by hand below. That way the expected properties do not depend on whether this particular
        // call produced any.
        const json::Value reply = without_notes(member(found[i + 1], "structuredContent"));
        EXPECT_EQ(text_of(member(schema, "type")), "object");
        // Because the schema forbids other members, a reply with a member it does not name would
        // be invalid for a client that validates. The next comparison guards against that.
        EXPECT_EQ(member(schema, "additionalProperties"), json::Value(false));
        std::set<std::string> properties = keys(reply);
        properties.insert("notes");
        EXPECT_EQ(keys(member(schema, "properties")), properties);
        const json::Value& notes = member(member(schema, "properties"), "notes");
        EXPECT_EQ(text_of(member(notes, "type")), "array");
        EXPECT_EQ(json::to_string(member(notes, "items")), R"({"type":"string"})");
        std::set<std::string> required;
        for (const json::Value& name : *member(schema, "required").as_array()) required.insert(text_of(name));
        // The required names come from the reply without its notes, so this also proves that notes
        // is declared but optional.
        EXPECT_EQ(required, keys(reply));
        for (const std::string& key : keys(reply)) {
            // Results are strings even where they are numeric, as in "500" or "50 %", so the
            // schema must say string for them too.
            EXPECT_NE(member(reply, key).as_string(), nullptr) << key;
            EXPECT_EQ(text_of(member(member(member(schema, "properties"), key), "type")), "string") << key;
        }
        // The tool member is pinned to a constant equal to the name the reply carries, so each
        // schema accepts the replies of its own tool.
        EXPECT_EQ(member(member(member(schema, "properties"), "tool"), "const"), member(reply, "tool"));
    }
}

// Tool and arguments; "" sends no arguments member at all.
const std::vector<std::pair<std::string, std::string>> kCalls = {
    {"ohm", R"({"current":2,"resistance":4})"},
    {"ohm", R"({"power":100,"resistance":50})"},
    {"ohm", R"({"current":1e200,"resistance":1e200})"},
    {"ohm", R"({"power":-5,"current":2})"},
    {"ohm", R"({"current":2,"resistance":-0.5})"},
    {"ohm", ""},
    {"margin", R"({"cost":60,"sell":100})"},
    {"roi", R"({"investment":1000,"revenue":1500})"},
    {"roi", "{}"},
    {"token_cost", R"({"model":"claude 3 opus","input_tokens":1000000,"output_tokens":500000})"},
    {"token_cost", R"({"model":"GPT-3.5 TURBO","input_tokens":1000000})"},
    {"token_cost", R"({"input_tokens":1000})"},
    {"electricity", R"({"watts":350,"hours":24,"rate":0.12})"},
    {"electricity", R"({"watts":350,"hours":24,"days":0,"rate":0.12})"},
    {"electricity", R"({"watts":1e308,"hours":10})"},
    {"break_even", R"({"fixed":1000,"price":30,"variable":50})"},
    {"break_even", R"({"fixed":100,"price":3})"},
};

TEST(McpTools, CallsGiveTheDaemonsReply) {
    std::vector<std::string> mcp_requests, daemon_requests;
    for (std::size_t i = 0; i < kCalls.size(); ++i) {
        mcp_requests.push_back(call_line(int(i), kCalls[i].first, kCalls[i].second));
        // Both lists are filled in one loop from the same entry, which keeps request i of the
        // server and request i of the daemon the same calculation.
        daemon_requests.push_back(daemon_line(kCalls[i].first, kCalls[i].second));
    }
    const std::vector<std::string> expected = daemon_replies(daemon_requests);
    const std::vector<json::Value> found = results(mcp_requests);
    // Both counts are asserted because the loop reads both lists by the index of kCalls.
    ASSERT_EQ(found.size(), kCalls.size());
    ASSERT_EQ(expected.size(), kCalls.size());
    for (std::size_t i = 0; i < kCalls.size(); ++i) {
        SCOPED_TRACE(daemon_requests[i]);
        const json::Value reply = parse(expected[i]);
        const json::Value& result = found[i];
        const json::Array* content = member(result, "content").as_array();
        ASSERT_NE(content, nullptr);
        // The daemon's reply, then the notes of its undefined results, if any (their cases are below).
        const json::Value& notes = member(member(result, "structuredContent"), "notes");
        const json::Value structured = without_notes(member(result, "structuredContent"));
        // One content item is the normal case. Notes add a second one: roi with investment 0, in
        // the exact lines further down, shows the reply first and the note after it.
        ASSERT_EQ(content->size(), notes.is_null() ? 1u : 2u);
        EXPECT_EQ(text_of(member((*content)[0], "type")), "text");
        // The daemon's reply decides the branch. For ohm with power -5 it has an error member, and
        // the call must then be a result with isError and no structuredContent, not a JSON-RPC
        // error. The member sets are exact, so neither form may carry parts of the other.
        if (const json::Value& error = member(reply, "error"); !error.is_null()) {
            EXPECT_EQ(keys(result), (std::set<std::string>{"content", "isError"}));
            EXPECT_EQ(member(result, "isError"), json::Value(true));
            // The client gets the daemon's error message unchanged as the text, not the JSON
            // object around it.
            EXPECT_EQ(member((*content)[0], "text"), error);
        } else {
            EXPECT_EQ(keys(result), (std::set<std::string>{"content", "structuredContent"}));
            // Compared without notes, since those are not part of the daemon's reply.
            EXPECT_EQ(structured, reply);
            // The JSON of structuredContent: the daemon's line when there are no notes.
            EXPECT_EQ(text_of(member((*content)[0], "text")),
                      notes.is_null() ? expected[i] : json::to_string(member(result, "structuredContent")));
        }
    }
}

// The other tests compare parsed values; this one fixes the bytes: member order, escaping and the
// newline after each response. In the third call profit is 1500 - 0 = 1500, while ROI would divide
// by 0 and is shown as 0 %. Its note must appear three times: inside the first text, as a content
// item of its own, and in structuredContent.
TEST(McpTools, ExactResultLines) {
    ProcessResult result = run_initialized({
        call_line(1, "roi", R"({"investment":1000,"revenue":1500})"),
        call_line(2, "ohm", R"({"power":-5})"),
        call_line(3, "roi", R"({"investment":0,"revenue":1500})"),
    });
    EXPECT_EQ(result.out,
              R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"{\"profit\":\"500\",\"roi\":\"50 %\",\"tool\":\"roi\"}","type":"text"}],"structuredContent":{"profit":"500","roi":"50 %","tool":"roi"}}})"
              "\n"
              R"({"id":2,"jsonrpc":"2.0","result":{"content":[{"text":"power and resistance must be non-negative","type":"text"}],"isError":true}})"
              "\n"
              R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"{\"notes\":[\"investment is 0: ROI has no value, shown as 0 %\"],\"profit\":\"1500\",\"roi\":\"0 %\",\"tool\":\"roi\"}","type":"text"},{"text":"investment is 0: ROI has no value, shown as 0 %","type":"text"}],"structuredContent":{"notes":["investment is 0: ROI has no value, shown as 0 %"],"profit":"1500","roi":"0 %","tool":"roi"}}})"
              "\n");
}

// Tool names match exactly: "Ohm" and "ohm " are unknown, and so is help, though the daemon
// answers it. The name is checked before the arguments, as case 16 shows: an unknown tool with an
// array for arguments is reported as unknown. Leaving arguments out is allowed elsewhere, but an
// explicit null is refused in case 14.
TEST(McpTools, BadCallsAreInvalidParams) {
    auto invalid = [](int id, const std::string& message) {
        return R"({"error":{"code":-32602,"message":")" + message + R"("},"id":)" + std::to_string(id) +
               R"(,"jsonrpc":"2.0"})";
    };
    // The text stops right after "id": so that a case can add its id and any params, or none.
    // call_line cannot build these, as it writes params with a string name each time.
    const std::string head = R"({"jsonrpc":"2.0","method":"tools/call","id":)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {call_line(1, "nope", "{}"), invalid(1, "Unknown tool: nope")},
        {call_line(2, "list", ""), invalid(2, "Unknown tool: list")},
        {call_line(3, "help", R"({"name":"ohm"})"), invalid(3, "Unknown tool: help")},
        {call_line(4, "Ohm", ""), invalid(4, "Unknown tool: Ohm")},
        {call_line(5, "ohm ", ""), invalid(5, "Unknown tool: ohm ")},
        {call_line(6, "", ""), invalid(6, "Unknown tool: ")},
        {head + R"(7})", invalid(7, "Invalid params: tools/call needs params with a tool name")},
        {head + R"(8,"params":{}})", invalid(8, "Invalid params: name must be a string")},
        {head + R"(9,"params":{"name":5}})", invalid(9, "Invalid params: name must be a string")},
        {head + R"(10,"params":{"arguments":{}}})", invalid(10, "Invalid params: name must be a string")},
        {head + R"(11,"params":["ohm"]})", invalid(11, "Invalid params: params must be an object")},
        {call_line(12, "ohm", "[]"), invalid(12, "Invalid params: arguments must be an object")},
        {call_line(13, "ohm", R"("current=2")"), invalid(13, "Invalid params: arguments must be an object")},
        {call_line(14, "ohm", "null"), invalid(14, "Invalid params: arguments must be an object")},
        {call_line(15, "ohm", "5"), invalid(15, "Invalid params: arguments must be an object")},
        {call_line(16, "nope", "[]"), invalid(16, "Unknown tool: nope")},
    };
    std::vector<std::string> lines;
    std::string expected;
    for (const auto& [request, response] : cases) {
        lines.push_back(request);
        expected += response + "\n";
    }
    // A single comparison of the whole output checks the texts and their order, and that nothing
    // else was written between them.
    EXPECT_EQ(run_initialized(lines).out, expected);
}

}  // namespace
