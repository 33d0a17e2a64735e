// tessivo-mcp's responses, written from pieces, against the same responses
// built as trees (tree_reference.hpp), byte for byte: thousands of generated
// calls of every tool in every era, with refusals, arguments of the wrong
// type, unknown tools, ids that need escapes, and a _meta that mostly repeats
// the one before (the server takes it again without reading it) but now and
// then changes, is wrong, comes twice, stands elsewhere or is followed by
// text that is no JSON.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "daemon/catalogue.hpp"
#include "json/writer.hpp"
#include "mcp/response_writer.hpp"
#include "mcp/session.hpp"
#include "mcp/stateless.hpp"
#include "tree_reference.hpp"

namespace {

namespace json = tessivo::json;
namespace mcp = tessivo::mcp;
namespace reference = tessivo::testing::tree_reference;

constexpr std::size_t kCallsPerEra = 10000;
constexpr std::string_view kStateless = "2026-07-28";

std::string answer(mcp::Session& session, std::string text) {
    std::string out;
    session.answer(std::span<char>(text.data(), text.size()), out);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Calls as a client of `version` may write them, good and bad.
class CallMaker {
public:
    explicit CallMaker(std::uint64_t seed) : rng_(seed) {}

    // Every call of a client without a handshake has a _meta, and a quarter
    // of a session's calls.
    std::string call(bool stateless) {
        std::string method = "tools/call";
        std::string params;  // its members
        const std::size_t kind = rng_() % 100;
        if (kind < 2) {
            method = "tools/list";
        } else if (kind < 4) {
            method = "server/discover";
        } else {
            const auto* tool = &tessivo::daemon::tool_catalogue[rng_() % tessivo::daemon::tool_catalogue.size()];
            params = name_member(*tool) + arguments(*tool);
        }
        std::string envelope_meta;  // a _meta beside params, which names nothing
        std::size_t meta_at = std::string::npos;  // where the _meta in params starts
        if (stateless || rng_() % 4 == 0) {
            const std::size_t place = rng_() % 50;
            if (place == 0) {
                envelope_meta = R"(,"_meta":)" + std::string(kMetas[0]);
            } else {
                std::string meta = R"("_meta":)" + this->meta();
                if (place == 1) meta += R"(,"_meta":)" + this->meta();  // the later one counts
                // Mostly after the other members, as it was built last.
                meta_at = place < 10 || params.empty() ? 0 : params.size() + 1;
                params = meta_at == 0 ? (params.empty() ? meta : meta + ',' + params) : params + ',' + meta;
            }
        }
        std::string text = R"({"jsonrpc":"2.0","id":)" + id() + R"(,"method":")" + method + '"' + envelope_meta;
        if (!params.empty()) {
            if (meta_at != std::string::npos) meta_at += text.size() + 11;
            text += R"(,"params":{)" + params + '}';
        }
        text += '}';
        return rng_() % 40 == 0 ? broken(std::move(text), meta_at) : text;
    }

private:
    // The values of _meta: the first two, two clients' own, sent again and
    // again; the others near them, wrong, or the same bytes with more after.
    static constexpr std::array<std::string_view, 15> kMetas = {
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
        R"("io.modelcontextprotocol/clientInfo":{"name":"table","version":"1.0.0"},)"
        R"("io.modelcontextprotocol/clientCapabilities":{}})",
        // Escapes, decoded where they stand when first read.
        R"({"io.modelcontextprotocol/clientCapabilities":{"roots":{"listChanged":true},"sampling":{}},)"
        R"("io.modelcontextprotocol/protocolVersion":"2026\u002d07-28",)"
        R"("io.modelcontextprotocol/clientInfo":{"name":"t\"able\\ \u00e9","version":"2.0"},"progressToken":"t\n"})",
        R"({ "io.modelcontextprotocol/protocolVersion" : "2026-07-28" , )"
        R"("io.modelcontextprotocol/clientCapabilities" : { } })",
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
        R"("io.modelcontextprotocol/clientInfo":{"name":"table","version":"1.0.0"},)"
        R"("io.modelcontextprotocol/clientCapabilities":{},"x":[1,{"_meta":{}}]})",
        R"({"io.modelcontextprotocol/protocolVersion":"2025-11-25","io.modelcontextprotocol/clientCapabilities":{}})",
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-2\u0038","io.modelcontextprotocol/clientCapabilities":"x"})",
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28"})",
        R"({"io.modelcontextprotocol/clientCapabilities":{}})",
        R"({"io.modelcontextprotocol/protocolVersion":20260728,"io.modelcontextprotocol/clientCapabilities":{}})",
        R"({"io.modelcontextprotocol/protocolVersion":"1999-01-01","io.modelcontextprotocol/clientCapabilities":{},)"
        R"("io.modelcontextprotocol/protocolVersion":"2026-07-28"})",
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{},)"
        R"("io.modelcontextprotocol/protocolVersion":"\ud83d\ude00"})",
        R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
        R"("io.modelcontextprotocol/clientCapabilities":{"x":null},)"
        R"("_meta":{"io.modelcontextprotocol/protocolVersion":"1999-01-01"}})",
        R"({"progressToken":7})",
        R"({})",
        "5",
    };

    std::string meta() {
        const std::size_t kind = rng_() % 20;
        if (kind < 15) return std::string(kMetas[0]);
        if (kind < 18) return std::string(kMetas[1]);
        // Now and then one longer than the server remembers.
        if (rng_() % 20 == 0) {
            return R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientInfo":)"
                   R"({"name":")" + std::string(1100, 'n') + R"("},"io.modelcontextprotocol/clientCapabilities":{}})";
        }
        return std::string(kMetas[rng_() % kMetas.size()]);
    }

    // The text made no JSON after the start of its _meta (at `meta_at`, if
    // it has one): cut short there or further on, mostly, or with a stray
    // comma or word after the object.
    std::string broken(std::string text, std::size_t meta_at) {
        const std::size_t from = meta_at == std::string::npos ? 0 : meta_at;
        switch (rng_() % 4) {
            case 0: return text.insert(text.size() - 1, ",");
            case 1: return text + " x";
            default: return text.substr(0, from + rng_() % (text.size() - from));
        }
    }

    std::mt19937_64 rng_;

    std::string pick(std::span<const std::string_view> from) { return std::string(from[rng_() % from.size()]); }

    std::string id() {
        static constexpr std::array<std::string_view, 6> kStrings = {
            R"("a")", R"("quote \" and backslash \\")", R"("tab\tnew\nline")", R"("\u0001\u001f")", R"("Ω ✓")",
            R"("\ud83d\ude00")"};
        if (rng_() % 2 == 0) return std::to_string(rng_() % 100000);
        return pick(kStrings);
    }

    std::string name_member(const tessivo::daemon::Tool& tool) {
        static constexpr std::array<std::string_view, 5> kOthers = {R"("Ohm")", R"("list")", R"("help")",
                                                                     R"("nope\"\\")", "7"};
        const std::size_t kind = rng_() % 40;
        if (kind == 0) return "";
        if (kind == 1) return R"("name":)" + pick(kOthers) + ",";
        return R"("name":")" + std::string(tool.name) + "\",";
    }

    std::string value() {
        static constexpr std::array<std::string_view, 22> kValues = {
            "0",     "2",    "-5",     "4.5",   "1e3",     "-0.25",          "1e200",     "123456789012345678901",
            "-1e-7", "100",  "350",    "24",    "0.12",    R"("12")",        "true",      "null",
            "[1]",   "{}",   R"("GPT-4")", R"("claude 3 opus")", R"("gpt-5")", R"(" gpt-4o")"};
        return pick(kValues);
    }

    std::string arguments(const tessivo::daemon::Tool& tool) {
        const std::size_t kind = rng_() % 40;
        if (kind == 0) return R"("arguments":5)";
        if (kind == 1) return R"("arguments":"x")";
        if (kind == 2) return R"("other":1)";
        if (kind == 3) return R"("arguments":{"_meta":)" + std::string(kMetas[0]) + "}";
        static constexpr std::array<std::string_view, 24> kNames = {
            "power", "current", "resistance", "voltage",       "cost",   "sell",   "investment", "revenue",
            "model", "input_tokens", "output_tokens", "watts", "hours",  "days",   "rate",       "fixed",
            "price", "variable",     "Current",       "note",  "power",  "current", "model",     "resistance"};
        std::string text = R"("arguments":{)";
        const std::size_t members = rng_() % 5;
        for (std::size_t i = 0; i < members; ++i) {
            if (i != 0) text += ',';
            // Mostly numbers, so most calls get through to the calculator; a
            // fifth of them negative, which ohm refuses for power or resistance.
            const auto number = static_cast<int>(rng_() % 200) - 40;
            // Mostly the tool's own names; now and then one it does not take.
            const auto& input = tool.inputs[rng_() % tool.inputs.size()];
            const bool own = rng_() % 8 != 0;
            const std::string name = own ? std::string(input.name) : std::string(pick(kNames));
            // A choice mostly a row it has, as the table spells it.
            const std::string usual = own && input.choice
                                          ? '"' + std::string(input.choice->names[rng_() % input.choice->names.size()]) + '"'
                                          : std::to_string(number);
            text += '"' + name + "\":" + (rng_() % 4 == 0 ? value() : usual);
        }
        return text + '}';
    }
};

struct Era {
    std::string_view version;
    bool stateless;
};
std::ostream& operator<<(std::ostream& out, const Era& era) { return out << era.version; }

class ResponseTable : public ::testing::TestWithParam<Era> {};

TEST_P(ResponseTable, EveryToolCallIsWrittenAsTheTreeWritesIt) {
    const Era era = GetParam();
    mcp::Session session;
    if (!era.stateless) {
        answer(session, R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":")" +
                            std::string(era.version) + R"(","capabilities":{}}})");
        ASSERT_TRUE(session.initialized());
    }
    CallMaker maker(std::hash<std::string_view>{}(era.version));
    std::size_t tool_results = 0;
    std::size_t tool_errors = 0;
    std::size_t protocol_errors = 0;
    std::size_t parse_errors = 0;
    for (std::size_t i = 0; i < kCallsPerEra; ++i) {
        const std::string call = maker.call(era.stateless);
        const std::string written = answer(session, call);
        ASSERT_EQ(written, reference::response(call, era.stateless ? "" : era.version)) << "for " << call;
        tool_results += written.find("\"structuredContent\"") != std::string::npos;
        tool_errors += written.find("\"isError\":true") != std::string::npos;
        protocol_errors += written.starts_with("{\"error\"");
        parse_errors += written.starts_with("{\"error\":{\"code\":-32700");
    }
    // The table reaches every kind of response.
    EXPECT_GT(tool_results, kCallsPerEra / 2);
    EXPECT_GT(tool_errors, 30u);
    EXPECT_GT(protocol_errors, 50u);
    EXPECT_GT(parse_errors, 50u);
}

INSTANTIATE_TEST_SUITE_P(Eras, ResponseTable,
                         ::testing::Values(Era{"2024-11-05", false}, Era{"2025-03-26", false},
                                           Era{"2025-06-18", false}, Era{"2025-11-25", false},
                                           Era{kStateless, true}),
                         [](const auto& info) {
                             std::string name(info.param.version);
                             std::erase(name, '-');
                             return "v" + name;
                         });

// A _meta is taken again unread only when its bytes are those of the last
// one read: seen in the text, whose escapes the reading decodes in place.
TEST(ResponseTable, OnlyTheSameMetaBytesAreTakenUnread) {
    constexpr std::string_view kMeta =
        R"({"io.modelcontextprotocol/protocolVersion":"2026\u002d07-28","io.modelcontextprotocol/clientCapabilities":{}})";
    constexpr std::string_view kOther =
        R"({"io.modelcontextprotocol/protocolVersion":"2026\u002d07-29","io.modelcontextprotocol/clientCapabilities":{}})";
    struct Step {
        std::string_view meta;
        bool meta_first;  // before the other members of params
        bool unread;
    };
    const std::array<Step, 6> steps = {{
        {kMeta, false, false},
        {kMeta, false, true},
        {kMeta, true, true},   // wherever it stands in params
        {kOther, false, false},
        {kMeta, false, false},  // only the last one read is kept
        {kMeta, true, true},
    }};
    mcp::Session session;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string meta = R"("_meta":)" + std::string(steps[i].meta);
        const std::string call = R"("name":"ohm","arguments":{"voltage":12,"current":2})";
        const std::string params = steps[i].meta_first ? meta + ',' + call : call + ',' + meta;
        const std::string request = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{)" + params + "}}";
        std::string text = request;
        std::string written;
        session.answer(std::span<char>(text.data(), text.size()), written);
        EXPECT_EQ(written, reference::response(request, "") + '\n') << "step " << i;
        EXPECT_EQ(text == request, steps[i].unread) << "step " << i;
    }
}

// The response object around `result` to the request with id 7.
std::string response_to_seven(json::Object result, bool stateless) {
    // A tool result names the server without the icons.
    if (stateless) {
        result.set("resultType", json::Value("complete"));
        result.set("_meta", json::Value(tessivo::mcp::stateless::result_meta(false)));
    }
    json::Object response;
    response.set("id", json::Value(std::uint64_t{7}));
    response.set("jsonrpc", json::Value("2.0"));
    response.set("result", json::Value(std::move(result)));
    return json::to_string(json::Value(std::move(response)));
}

const mcp::Field kSeven{mcp::Field::Kind::Number, "7"};

// Notes at their place among a reply's members, whatever they hold, and
// tool errors whose texts echo what a client sent.
TEST(ResponseWriter, NotesAndErrorTextsAreWrittenAsTheTreeWritesThem) {
    const std::vector<std::string> replies = {
        R"({"profit":"0","roi":"0 %","tool":"roi"})",
        R"x({"current":"3 Amps(A)","power":"0 Watts(W)","resistance":"0 Ohms(Ω)","tool":"ohm","voltage":"0 Volts(V)"})x",
        R"({"margin":"0 %","markup":"0 %","profit":"0","tool":"margin"})",
        R"({"a":"\"quoted\\","b":["x","y\""]})",
        R"({"z":"last"})",
    };
    const std::vector<std::vector<std::string>> note_lists = {
        {"investment is 0: ROI has no value, shown as 0 %"},
        {"give two of the four values", "a \"quoted\" note\twith a tab", "Ω\u0001"},
    };
    for (const bool stateless : {false, true}) {
        for (const std::string& reply : replies) {
            for (const auto& notes : note_lists) {
                const std::vector<std::string_view> views(notes.begin(), notes.end());
                std::string written;
                mcp::write_response(kSeven, mcp::ToolReply{reply, views, stateless}, written);
                EXPECT_EQ(written, response_to_seven(reference::tool_result(reply, notes), stateless)) << reply;
            }
        }
        for (const std::string text : {"Unknown model \"gpt\\3\": use one of \"GPT-4o\"", "tab\tand\u0001 Ω"}) {
            std::string written;
            mcp::write_response(kSeven, mcp::ToolError{text, stateless}, written);
            json::Object item;
            item.set("text", json::Value(text));
            item.set("type", json::Value("text"));
            json::Object result;
            result.set("content", json::Value(json::Array{json::Value(std::move(item))}));
            result.set("isError", json::Value(true));
            EXPECT_EQ(written, response_to_seven(std::move(result), stateless)) << text;
        }
    }
}

}  // namespace
