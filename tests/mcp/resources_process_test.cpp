// The calculators' cards as MCP resources behind pipes: listed and read in
// both eras, unknown and malformed uris, a batch, and each card's markup
// against the golden list of what its calculator's card shows.
#include "mcp_session.hpp"
#include "json_reading.hpp"

#include "calculator_goldens.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"

namespace {

using tessivo::mcp_testing::member;
using tessivo::mcp_testing::parse;

namespace json = tessivo::json;
using tessivo::golden::Widget;
using tessivo::mcp_testing::run_initialized;
using tessivo::mcp_testing::run_mcp;
using tessivo::mcp_testing::split_lines;

// Expected twice for each card: in its list entry and in the content a read returns.
const std::string kMime = "text/html;profile=mcp-app";
// A bare member without the braces of an object around it, so that it can stand alone in params or
// follow other members after a comma.
const std::string kModernMeta =
    R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
    R"("io.modelcontextprotocol/clientCapabilities":{}})";
// Also a bare member, pasted into an expected result. It comes first there because "_" sorts
// before the lowercase letters, and the expected texts have their members in sorted order.
const std::string kResultMeta =
    R"("_meta":{"io.modelcontextprotocol/serverInfo":)" + tessivo::mcp_testing::server_info("2026-07-28") + "}";

// A request of the session's era, or one naming 2026-07-28 in its _meta.
std::string legacy(const std::string& id, const std::string& method, const std::string& params = "") {
    // The id goes in as raw JSON, and params are members without their braces. Empty params leave
    // the whole member out: legacy("6", "resources/read") gives
    // {"jsonrpc":"2.0","id":6,"method":"resources/read"}.
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":")" + method + "\"" +
           (params.empty() ? "" : R"(,"params":{)" + params + "}") + "}";
}
// A modern request has params even when the caller gives none, since its _meta lives there; it
// goes after the caller's own members.
std::string modern(const std::string& id, const std::string& method, const std::string& params = "") {
    return legacy(id, method, params.empty() ? kModernMeta : params + "," + kModernMeta);
}

// Members are in sorted order at both levels (code, data, message; error, id, jsonrpc) because the
// answers are compared as text. The data is raw JSON and is left out when empty; the message is
// pasted unescaped, so it must need no escapes.
std::string error_line(const std::string& id, int code, const std::string& message, const std::string& data = "") {
    return R"({"error":{"code":)" + std::to_string(code) + (data.empty() ? "" : R"(,"data":)" + data) +
           R"(,"message":")" + message + R"("},"id":)" + id + R"(,"jsonrpc":"2.0"})";
}

// Overload of the lookup by name, for arrays. A value that is no array, or an index past the end,
// yields a shared default value instead of a crash, so lookups can be chained and the final
// expectation does the failing. The reference points into the given value and must not outlive it.
const json::Value& member(const json::Value& value, std::size_t index) {
    static const json::Value kMissing;
    const json::Array* array = value.as_array();
    return array != nullptr && index < array->size() ? (*array)[index] : kMissing;
}

// The placeholder lets an expectation state that a member is absent: comparing with "<not a text>"
// passes when the lookup found no string.
std::string text(const json::Value& value) {
    const std::string* found = value.as_string();
    return found != nullptr ? *found : "<not a text>";
}

std::string uri_of(std::string_view tool) { return "ui://tessivo/" + std::string(tool); }

// Answers are compared as exact text, so member order and escapes count here, unlike in the tests
// below that parse them. Each era's requests go through one run, and an answer is matched to its
// case by position.
TEST(McpResources, ExchangesInBothEras) {
    const std::string unknown = R"({"uri":"ui://tessivo/nope"})";
    struct Case {
        std::string what, request, response;
    };
    // A uri that is a string but names no card gets -32002 with the uri echoed in data; one that
    // is missing or no string gets -32602 without data. The escapes case has a quote and a NUL in
    // the uri: both must come back escaped, and the NUL must not cut the text short.
    const std::vector<Case> legacy_cases = {
        {"no templates", legacy("1", "resources/templates/list"), R"({"id":1,"jsonrpc":"2.0","result":{"resourceTemplates":[]}})"},
        {"an unknown uri", legacy("2", "resources/read", R"("uri":"ui://tessivo/nope")"),
         error_line("2", -32002, "Resource not found", unknown)},
        // A tool's name is no uri, nor is a uri in another case.
        {"a bare name", legacy("3", "resources/read", R"("uri":"ohm")"),
         error_line("3", -32002, "Resource not found", R"({"uri":"ohm"})")},
        {"another case", legacy("4", "resources/read", R"("uri":"UI://tessivo/ohm")"),
         error_line("4", -32002, "Resource not found", R"({"uri":"UI://tessivo/ohm"})")},
        {"escapes in the uri", legacy("5", "resources/read", R"("uri":"ui://tessivo/\"\u0000")"),
         error_line("5", -32002, "Resource not found", R"({"uri":"ui://tessivo/\"\u0000"})")},
        {"no uri", legacy("6", "resources/read"), error_line("6", -32602, "Invalid params: uri must be a string")},
        {"a uri not a text", legacy("7", "resources/read", R"("uri":["ui://tessivo/ohm"])"),
         error_line("7", -32602, "Invalid params: uri must be a string")},
        {"a cursor", legacy("8", "resources/list", R"("cursor":"x")"),
         error_line("8", -32602, "Invalid params: unknown cursor")},
        {"a cursor of templates", legacy("9", "resources/templates/list", R"("cursor":"x")"),
         error_line("9", -32602, "Invalid params: unknown cursor")},
    };
    // The tail of a modern list result, after resourceTemplates in sorted order. 86400000 ms is 24
    // * 60 * 60 * 1000, one day.
    const std::string cached = R"("resultType":"complete","ttlMs":86400000)";
    // Only the successful answer carries the result _meta and the caching members; the errors have
    // the same shape as in the older era.
    const std::vector<Case> modern_cases = {
        {"no templates", modern("1", "resources/templates/list"),
         R"({"id":1,"jsonrpc":"2.0","result":{)" + kResultMeta + R"(,"cacheScope":"public","resourceTemplates":[],)" +
             cached + "}}"},
        // 2026-07-28 answers -32602 where the older revisions answered -32002.
        {"an unknown uri", modern("2", "resources/read", R"("uri":"ui://tessivo/nope")"),
         error_line("2", -32602, "Resource not found", unknown)},
        {"no uri", modern("3", "resources/read"), error_line("3", -32602, "Invalid params: uri must be a string")},
        {"a cursor", modern("4", "resources/list", R"("cursor":"x")"),
         error_line("4", -32602, "Invalid params: unknown cursor")},
    };
    // Modern requests name their revision themselves, so they run without the initialized session
    // the legacy ones need. The pairs hold pointers, which saves copying the tables.
    for (const auto& [cases, initialize] : {std::pair{&legacy_cases, true}, std::pair{&modern_cases, false}}) {
        std::vector<std::string> lines;
        std::string expected;
        for (const Case& c : *cases) {
            lines.push_back(c.request);
            expected += c.response + "\n";
        }
        const std::string out = initialize ? run_initialized(lines, "2025-11-25").out : run_mcp(lines).out;
        const std::vector<std::string> got = split_lines(out);
        // The expected text goes through the same splitter as the output, so both sides are cut
        // into lines alike.
        const std::vector<std::string> wanted = split_lines(expected);
        // Must stop the test on a mismatch, because the loop below indexes both lists and the
        // cases by the same i. An extra line in the output, such as an answer to the handshake,
        // would fail here too.
        ASSERT_EQ(got.size(), wanted.size()) << out;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], wanted[i]) << (*cases)[i].what;
    }
}

// The cards listed and read, both eras alike but for what 2026-07-28 adds.
TEST(McpResources, ListAndReadEveryCard) {
    // The list request goes first and the reads follow in golden order, so the card of calculator
    // i is answered on line i + 1. The reads share the id 1: position tells them apart.
    std::vector<std::string> legacy_lines = {legacy("0", "resources/list")};
    std::vector<std::string> modern_lines = {modern("0", "resources/list")};
    for (const auto& calculator : tessivo::golden::kCalculators) {
        const std::string uri = R"("uri":")" + uri_of(calculator.tool) + "\"";
        legacy_lines.push_back(legacy("1", "resources/read", uri));
        modern_lines.push_back(modern("1", "resources/read", uri));
    }
    const std::vector<std::string> legacy_out = split_lines(run_initialized(legacy_lines, "2025-06-18").out);
    const std::vector<std::string> modern_out = split_lines(run_mcp(modern_lines).out);
    ASSERT_EQ(legacy_out.size(), legacy_lines.size());
    ASSERT_EQ(modern_out.size(), modern_lines.size());

    for (const std::vector<std::string>* out : {&legacy_out, &modern_out}) {
        const bool is_modern = out == &modern_out;
        SCOPED_TRACE(is_modern ? "2026-07-28" : "2025-06-18");
        // Kept by value, since the parsed tree is a temporary that ends with this statement; the
        // resources pointer below points into this copy.
        const json::Value list = member(parse((*out)[0]), "result");
        EXPECT_EQ(text(member(list, "cacheScope")), is_modern ? "public" : "<not a text>");
        const json::Array* resources = member(list, "resources").as_array();
        ASSERT_NE(resources, nullptr);
        // Entries are paired with the golden list by index, so the server must list the cards in
        // that order, and the counts must agree before the indexing.
        ASSERT_EQ(resources->size(), tessivo::golden::kCalculators.size());
        for (std::size_t i = 0; i < resources->size(); ++i) {
            const auto& calculator = tessivo::golden::kCalculators[i];
            SCOPED_TRACE(calculator.tool);
            const json::Value& resource = (*resources)[i];
            EXPECT_EQ(text(member(resource, "uri")), uri_of(calculator.tool));
            EXPECT_EQ(text(member(resource, "name")), calculator.tool);
            EXPECT_EQ(text(member(resource, "title")), calculator.card_title);
            EXPECT_EQ(text(member(resource, "description")), calculator.card_description);
            EXPECT_EQ(text(member(resource, "mimeType")), kMime);
            EXPECT_EQ(member(resource, "_meta"), parse(R"({"ui":{"prefersBorder":true}})"));

            const json::Value read = member(parse((*out)[i + 1]), "result");
            EXPECT_EQ(text(member(read, "resultType")), is_modern ? "complete" : "<not a text>");
            const json::Array* contents = member(read, "contents").as_array();
            // The null check comes first so that size() is not called on a missing array, and the
            // count makes taking element 0 valid.
            ASSERT_TRUE(contents != nullptr && contents->size() == 1);
            const json::Value& content = (*contents)[0];
            EXPECT_EQ(text(member(content, "uri")), uri_of(calculator.tool));
            EXPECT_EQ(text(member(content, "mimeType")), kMime);
            EXPECT_EQ(member(content, "_meta"), member(resource, "_meta"));
            // Counts the bytes of the decoded text, not of its JSON form: an escaped quote counts
            // as one byte, a two-byte UTF-8 character as two. The listed size must equal this.
            const std::size_t bytes = text(member(content, "text")).size();
            EXPECT_EQ(member(resource, "size"), json::Value(static_cast<std::uint64_t>(bytes)));
            // The limit is exclusive: 65535 bytes pass, 65536 do not.
            EXPECT_LT(bytes, 64u * 1024);
        }
    }
}

// Each card shows what the golden list says its calculator's card shows, and
// loads nothing from anywhere.
TEST(McpResources, CardsFollowTheGoldenList) {
    std::vector<std::string> lines;
    for (const auto& calculator : tessivo::golden::kCalculators) {
        lines.push_back(legacy("1", "resources/read", R"("uri":")" + uri_of(calculator.tool) + "\""));
    }
    // There is no list request in this run, so answer i belongs to calculator i without an offset.
    const std::vector<std::string> out = split_lines(run_initialized(lines).out);
    ASSERT_EQ(out.size(), lines.size());
    // Texts as the card's markup writes them.
    const auto html = [](std::string_view raw) {
        std::string escaped;
        // Only the ampersand changes: "a & b" is looked for as "a &amp; b", and other characters
        // as they stand.
        for (char c : raw) escaped += c == '&' ? "&amp;" : std::string(1, c);
        return escaped;
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& calculator = tessivo::golden::kCalculators[i];
        SCOPED_TRACE(calculator.tool);
        // The temporaries of this chain live until the end of the statement, and text() returns a
        // copy, so the page stays valid afterwards. A failed lookup gives the placeholder, which
        // fails the checks below.
        const std::string page = text(member(member(member(member(parse(out[i]), "result"), "contents"), 0), "text"));
        const std::string tool(calculator.tool);
        // Searching backwards from position 0 can match only at the very start, so nothing may
        // precede the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.find("<title>" + html(calculator.card_title) + "</title>"), std::string::npos);
        EXPECT_NE(page.find("<h1 id=\"" + tool + "-title\">" + html(calculator.card_title) + "</h1>"), std::string::npos);
        EXPECT_NE(page.find(">" + html(calculator.card_description) + "</p>"), std::string::npos);
        EXPECT_NE(page.find("data-tool=\"" + tool + "\""), std::string::npos);

        // Where the last widget found stands. Each search starts from here, so a widget that the
        // page shows before its predecessor is not found.
        std::size_t last = 0;
        for (const Widget& widget : calculator.widgets) {
            // Drops the part up to the first dot: "ohm.voltage" would give "voltage". Without a
            // dot, find returns npos, and npos + 1 wraps to 0, so the whole key is kept.
            const std::string_view key = widget.key.substr(widget.key.find('.') + 1);
            std::string shows;
            if (widget.kind == Widget::Block) {
                // The caption labels the box of the argument of that name.
                const std::string id = tool + "-" + std::string(key);
                shows = "<label for=\"" + id + "\">" + html(widget.caption) + "</label>";
                // Searched from the top of the page, as the box may stand on either side of its
                // label. The id must equal the label's "for", or the caption would label nothing.
                EXPECT_NE(page.find("id=\"" + id + "\" name=\"" + std::string(key) + "\""), std::string::npos) << key;
            } else if (widget.kind == Widget::Row) {
                shows = ">" + html(widget.caption) + "</span>";
            } else {
                // The remaining kind is checked by its attribute alone, without a caption.
                shows = "data-models=";
            }
            const std::size_t at_place = page.find(shows, last);
            EXPECT_NE(at_place, std::string::npos) << shows << " in the window's order";
            // After a miss the old place is kept, so one missing widget does not make the later
            // ones fail with it.
            if (at_place != std::string::npos) last = at_place;
            if (!widget.result.empty()) {
                // The result's element must come at or after its own widget. Its place does not
                // move the mark, so the next widget is still searched from this widget's start.
                EXPECT_NE(page.find("data-result=\"" + std::string(widget.result) + "\"", last), std::string::npos)
                    << widget.result;
            }
        }
        // Plain substrings, searched in the whole page, styles and scripts included. The leading
        // space in " src=" and " href=" limits them to whole attribute names, so data-src= would
        // not match.
        for (const char* loads : {"<link", "<img", "<iframe", " src=", " href=", "@import", "url("}) {
            EXPECT_EQ(page.find(loads), std::string::npos) << loads;
        }
    }
}

// 2025-03-26 has batches: the resource methods answer inside one too.
TEST(McpResources, AnswerInsideABatch) {
    // Both requests stand in one array on one line, as the server reads its input by lines.
    const std::string batch = "[" + legacy("1", "resources/templates/list") + "," +
                              legacy("2", "resources/read", R"("uri":"x")") + "]";
    const std::string out = run_initialized({batch}, "2025-03-26").out;
    // The answer is a single array in the order of the requests, ended by one newline. The failed
    // read takes its place as an element and leaves the other answer intact.
    EXPECT_EQ(out, R"([{"id":1,"jsonrpc":"2.0","result":{"resourceTemplates":[]}},)" +
                       error_line("2", -32002, "Resource not found", R"({"uri":"x"})") + "]\n");
}

}  // namespace
