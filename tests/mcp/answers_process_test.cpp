// What keeps an agent from a confident wrong answer, in both eras: unknown
// model names and unknown arguments refused with the valid ones named, notes
// after results without a defined value, and the icon where the revision
// has one.
#include "mcp_session.hpp"
#include "json_reading.hpp"

#include "calculator_goldens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

namespace {

using tessivo::mcp_testing::member;
using tessivo::mcp_testing::text_of;

namespace json = tessivo::json;
namespace golden = tessivo::golden;
using tessivo::mcp_testing::run_initialized;
using tessivo::mcp_testing::run_mcp;
using tessivo::mcp_testing::split_lines;

// Requests under this revision carry their version in _meta and are sent without an initialize
// exchange; comparisons with this constant pick that path in the helpers below.
const std::string kStateless = "2026-07-28";
// A revision of each era, and the oldest, whose input errors are -32602.
const std::vector<std::string> kRevisions = {"2024-11-05", "2025-06-18", "2025-11-25", kStateless};

// Comparing as strings works because year-month-day dates of fixed width sort as text in date
// order: "2025-06-18" is below the limit, "2026-07-28" above it.
bool input_errors_are_tool_errors(const std::string& version) { return version >= "2025-11-25"; }

// A bare member without braces around it, so that it can be spliced into a params object. The
// version written here has to stay equal to kStateless.
std::string meta() {
    return R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
           R"("io.modelcontextprotocol/clientCapabilities":{}})";
}

std::string call_line(std::size_t id, const std::string& tool, const std::string& arguments,
                      const std::string& version) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
           R"(","arguments":)" + arguments + (version == kStateless ? "," + meta() : "") + "}}";
}

// The server's responses to these lines under that revision, parsed.
std::vector<json::Value> responses(const std::vector<std::string>& lines, const std::string& version) {
    // The older revisions need the initialize exchange first. Its own response must not be in the
    // output here, since the count below expects one response for each line passed in.
    const auto result = version == kStateless ? run_mcp(lines) : run_initialized(lines, version);
    std::vector<json::Value> parsed;
    for (const std::string& line : split_lines(result.out)) {
        json::ParseResult read = json::parse(line);
        EXPECT_TRUE(std::holds_alternative<json::Value>(read)) << line;
        // A line that can't be parsed is recorded as a failure but still takes its place as a null
        // value, so later responses keep the index of their request.
        parsed.push_back(std::holds_alternative<json::Value>(read) ? std::get<json::Value>(read) : json::Value{});
    }
    // An ASSERT can't be used in a function that returns a value, so the callers check the size
    // again before they index into the result.
    EXPECT_EQ(parsed.size(), lines.size()) << result.out;
    return parsed;
}

// The text of a failed call, or of the error -32602; "" when the call succeeded.
std::string refusal_of(const json::Value& response) {
    // A member that is absent reads as null, which is how a protocol error is told from a response
    // that has a result.
    if (const json::Value& error = member(response, "error"); !error.is_null()) {
        EXPECT_EQ(member(error, "code").number(), -32602);
        return text_of(member(error, "message"));
    }
    const json::Value& result = member(response, "result");
    // A successful call may leave isError out altogether: null differs from true just as false
    // does, so both give the empty text.
    if (member(result, "isError") != json::Value(true)) return "";
    return text_of(member((*member(result, "content").as_array())[0], "text"));
}

// The end of the refusal word for word, so the order of the models, their spelling and the remark
// in parentheses are part of what is checked.
const std::string kModels =
    R"("GPT-4o", "GPT-4", "GPT-3.5 Turbo", "Claude 3.5 Sonnet", "Claude 3 Opus", "Claude 3 Haiku" (any letter case))";

TEST(McpAnswers, AModelNameOutsideTheTableIsRefusedInEveryRevision) {
    struct Case {
        std::string arguments;
        std::string priced;   // the model of the result, or
        std::string refused;  // the name the refusal quotes
    };
    // Each case fills either priced or refused, and the check below branches on that. The refused
    // name is written with its quotes and escapes as the message shows it. Near misses are refused
    // instead of being matched to the closest model: a leading space isn't trimmed, and a hyphen
    // doesn't stand for a space. Leaving the model out altogether is accepted and priced as
    // GPT-4o.
    const std::vector<Case> cases = {
        {R"({"model":"gpt-3.5-turbo","input_tokens":1000000})", "", R"("gpt-3.5-turbo")"},
        {R"({"model":"claude-3-opus"})", "", R"("claude-3-opus")"},
        {R"({"model":"claude-3-5-sonnet-20241022"})", "", R"("claude-3-5-sonnet-20241022")"},
        {R"({"model":"gpt-4o-mini"})", "", R"("gpt-4o-mini")"},
        {R"({"model":" gpt-4o"})", "", R"(" gpt-4o")"},
        {R"({"model":""})", "", R"("")"},
        {R"({"model":"say \"hi\"\n"})", "", R"("say \"hi\"\n")"},
        {R"({"model":"gpt-4o"})", "GPT-4o", ""},
        {R"({"model":"CLAUDE 3 HAIKU","output_tokens":5})", "Claude 3 Haiku", ""},
        {R"({"model":"claude 3 hai\u212Au"})", "Claude 3 Haiku", ""},  // the Kelvin sign lower-cases to k
        {R"({"input_tokens":1000000})", "GPT-4o", ""},
    };
    for (const std::string& version : kRevisions) {
        std::vector<std::string> lines;
        // The id is the index of the case, but responses are matched by position, so the server
        // has to answer in the order of the requests.
        for (std::size_t i = 0; i < cases.size(); ++i) lines.push_back(call_line(i, "token_cost", cases[i].arguments, version));
        const std::vector<json::Value> found = responses(lines, version);
        ASSERT_EQ(found.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(version + " " + cases[i].arguments);
            // A failed call in every revision: an answer priced as another model is no input error.
            const json::Value& result = member(found[i], "result");
            if (cases[i].refused.empty()) {
                // The name comes back in the table's spelling, whatever the letter case of the
                // request: "CLAUDE 3 HAIKU" is reported as "Claude 3 Haiku".
                EXPECT_EQ(text_of(member(member(result, "structuredContent"), "model")), cases[i].priced);
            } else {
                EXPECT_EQ(member(result, "isError"), json::Value(true));
                // A refused call must carry no structured result at all, so a client can't pick up
                // a price next to the error.
                EXPECT_EQ(member(result, "structuredContent"), json::Value{});
                EXPECT_EQ(refusal_of(found[i]), "Unknown model " + cases[i].refused + ": use one of " + kModels);
            }
        }
    }
}

TEST(McpAnswers, AnArgumentTheToolDoesNotTakeIsRefusedUnderEachErasRule) {
    // The tail shared by the refusals of roi. It lists the arguments that the tool does take, and
    // each case puts its own unknown names before it.
    const std::string roi = R"((roi takes "investment", "revenue"))";
    struct Case {
        std::string tool, arguments, refusal;
    };
    const std::vector<Case> cases = {
        {"roi", R"({"investmnet":1000,"revenue":1500})", R"(unknown argument "investmnet" )" + roi},
        {"electricity", R"({"watt":100,"hours":2})",
         R"(unknown argument "watt" (electricity takes "watts", "hours", "days", "rate"))"},
        // Another letter case, another tool's member, the daemon's own members, a key with escapes:
        // named in byte order.
        {"roi", R"({"Investment":1,"watts":2,"tool":"roi","name":"x","in\u0076\"x":3,"investment":1})",
         R"(unknown arguments "Investment", "inv\"x", "name", "tool", "watts" )" + roi},
        // Each name once, however often given, and a wrong type named too.
        {"roi", R"({"x":1,"x":2,"investment":"1000"})", R"(unknown argument "x" )" + roi +
                                                            "; investment must be a number"},
        {"roi", R"({"a":1,"b":1,"c":1,"d":1,"e":1,"f":1,"g":1,"h":1,"i":1,"j":1})",
         R"(unknown arguments "a", "b", "c", "d", "e", "f", "g", "h" and 2 more )" + roi},
        // Nested members are the argument's own.
        {"roi", R"({"investment":1000,"revenue":1500,"meta":{"investment":1}})", R"(unknown argument "meta" )" + roi},
        {"roi", R"({"investment":1000,"revenue":1500,"revenue":1})", ""},
        {"token_cost", R"({"Model":"gpt-4"})",
         R"(unknown argument "Model" (token_cost takes "model", "input_tokens", "output_tokens"))"},
    };
    for (const std::string& version : kRevisions) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < cases.size(); ++i) lines.push_back(call_line(i, cases[i].tool, cases[i].arguments, version));
        const std::vector<json::Value> found = responses(lines, version);
        ASSERT_EQ(found.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(version + " " + cases[i].tool + " " + cases[i].arguments);
            const bool refused = !cases[i].refusal.empty();
            EXPECT_EQ(refusal_of(found[i]), refused ? "Invalid arguments: " + cases[i].refusal : "");
            // The revisions before 2025-11-25 answer input errors with -32602, as before.
            EXPECT_EQ(member(found[i], "error").is_null(), !refused || input_errors_are_tool_errors(version));
        }
    }
}

// Anything but an array gives an empty list, so a missing notes member fails the comparison with
// the expected notes instead of dereferencing a null pointer.
std::vector<std::string> texts_of(const json::Value& array) {
    std::vector<std::string> texts;
    if (const json::Array* items = array.as_array()) {
        for (const json::Value& item : *items) texts.push_back(text_of(item));
    }
    return texts;
}

TEST(McpAnswers, AResultWithoutADefinedValueCarriesItsNotes) {
    // Looks up the expected wording in the goldens by tool and position. A misspelt tool yields a
    // text that no note should equal, so the case fails visibly.
    const auto note = [](std::string_view tool, std::size_t i) {
        for (const auto& calculator : golden::kCalculators) {
            if (calculator.tool == tool) return std::string(calculator.notes.at(i));
        }
        return std::string("<no such tool>");
    };
    // These two are endings: the name of the result member goes in front, as in "power" + inf.
    const std::string inf(golden::kInfiniteNote), nan(golden::kNanNote);
    struct Case {
        std::string tool, arguments;
        std::vector<std::string> notes;
    };
    // Cases come in pairs around a limit. Equal price and variable cost and a price below it share
    // one note, while 50 against 30 has none. For ohm, 2 times 4 is 8, so a voltage of 100
    // contradicts the other two and 8 agrees. The values 1e200 and 1e308 are finite themselves,
    // but their products exceed the largest double, about 1.8e308.
    const std::vector<Case> cases = {
        {"roi", R"({"investment":1000,"revenue":1500})", {}},
        {"roi", R"({"investment":0,"revenue":100})", {note("roi", 0)}},
        {"roi", R"({"investment":-0.0,"revenue":100})", {note("roi", 0)}},
        {"margin", R"({"cost":50,"sell":0})", {note("margin", 0)}},
        {"margin", R"({})", {note("margin", 0), note("margin", 1)}},
        {"break_even", R"({"fixed":1000,"price":20,"variable":20})", {note("break_even", 0)}},
        {"break_even", R"({"fixed":1000,"price":10,"variable":15})", {note("break_even", 0)}},
        {"break_even", R"({"fixed":1000,"price":50,"variable":30})", {}},
        {"ohm", R"({"current":3})", {note("ohm", 0)}},
        {"ohm", R"({"current":2,"resistance":4,"voltage":100})", {note("ohm", 1)}},
        {"ohm", R"({"current":2,"resistance":4,"voltage":8})", {}},
        {"ohm", R"({"current":1e200,"resistance":1e200})", {"power" + inf, "voltage" + inf}},
        {"electricity", R"({"watts":1e308,"hours":10})",
         {"daily_kwh" + inf, "monthly_kwh" + inf, "monthly_cost" + nan, "yearly_cost" + nan}},
        {"electricity", R"({"watts":350,"hours":24,"days":0,"rate":0.12})", {}},
        {"token_cost", R"({"input_tokens":1e6})", {}},
    };
    for (const std::string& version : kRevisions) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < cases.size(); ++i) lines.push_back(call_line(i, cases[i].tool, cases[i].arguments, version));
        const std::vector<json::Value> found = responses(lines, version);
        ASSERT_EQ(found.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(version + " " + cases[i].tool + " " + cases[i].arguments);
            const json::Value& result = member(found[i], "result");
            const json::Value& structured = member(result, "structuredContent");
            const json::Array* content = member(result, "content").as_array();
            // Stops here if content is missing or not an array, because the checks below
            // dereference the pointer.
            ASSERT_NE(content, nullptr);
            if (cases[i].notes.empty()) {
                // Without notes the member is left out instead of being an empty array, and no
                // second content item is sent.
                EXPECT_TRUE(member(structured, "notes").is_null());
                EXPECT_EQ(content->size(), 1u);
                continue;
            }
            // Compares whole lists, so the order of the notes and the absence of extra ones count
            // as well.
            EXPECT_EQ(texts_of(member(structured, "notes")), cases[i].notes);
            ASSERT_EQ(content->size(), 2u);
            std::string lines_of_notes;
            // The line break goes before each note but the first, so two notes are joined by one
            // "\n" and nothing trails after the last.
            for (const std::string& text : cases[i].notes) lines_of_notes += (lines_of_notes.empty() ? "" : "\n") + text;
            EXPECT_EQ(text_of(member((*content)[1], "type")), "text");
            EXPECT_EQ(text_of(member((*content)[1], "text")), lines_of_notes);
            // The first item is the JSON of structuredContent, notes and all.
            EXPECT_EQ(text_of(member((*content)[0], "text")), json::to_string(structured));
        }
    }
}

TEST(McpAnswers, EveryToolShowsTheIconWhereTheRevisionHasIcons) {
    for (const std::string& version : kRevisions) {
        SCOPED_TRACE(version);
        // The literal leaves the message object open. The stateless form adds params and closes
        // both objects, while the other closes just the message.
        const std::string list = R"({"jsonrpc":"2.0","id":1,"method":"tools/list")" +
                                 (version == kStateless ? R"(,"params":{)" + meta() + "}}" : std::string("}"));
        const std::vector<json::Value> found = responses({list}, version);
        ASSERT_EQ(found.size(), 1u);
        const json::Array* tools = member(member(found[0], "result"), "tools").as_array();
        ASSERT_NE(tools, nullptr);
        // With the count fixed to that of the calculators, an empty or shortened list can't pass
        // by giving the loop below too little to check.
        ASSERT_EQ(tools->size(), golden::kCalculators.size());
        for (const json::Value& tool : *tools) {
            const json::Value& icons = member(tool, "icons");
            // A missing icons member is turned into an empty text, so one comparison covers both
            // sides: the exact icon JSON from 2025-11-25 on, and no such member before it.
            EXPECT_EQ(icons.is_null() ? "" : json::to_string(icons),
                      version >= "2025-11-25" ? tessivo::mcp_testing::icons_json() : "");
        }
    }
}

}  // namespace
