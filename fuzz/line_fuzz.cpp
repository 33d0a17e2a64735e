// One input line through the whole request-to-reply path: every non-blank line
// gets exactly one line of compact JSON, an object of one of the reply shapes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/unicode_space.hpp"
#include "daemon/catalogue.hpp"
#include "daemon/dispatch.hpp"
#include "json/reader.hpp"
#include "daemon/utf8.hpp"

namespace {

using namespace tessivo;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}


bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_reader_error(std::string_view text) {
    for (int code = 0; code < json::kParseErrorCodeCount; ++code) {
        std::string head = std::string(json::message(static_cast<json::ParseErrorCode>(code))) + " at line 1 column ";
        if (!starts_with(text, head)) continue;
        std::string_view column = text.substr(head.size());
        if (!column.empty() && column.size() <= 20 &&
            std::all_of(column.begin(), column.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// Whether some calculator refuses its inputs with this text.
bool is_refusal(std::string_view text) {
    bool found = false;
    for_each_calculator([&]<std::size_t C>() {
        found = found || (calculator<C>.accepts && calculator<C>.refusal == text);
    });
    return found;
}

bool is_known_error(std::string_view text) {
    if (text == "missing \"tool\" field" || is_refusal(text)) return true;
    if (starts_with(text, "unknown tool: \"") && ends_with(text, "\". Send {\"tool\":\"list\"} for options."))
        return true;
    return starts_with(text, "invalid JSON: ") && is_reader_error(text.substr(14));
}

using Keys = std::set<std::string_view>;

// Members of each success reply, `tool` included where the reply has one.
const Keys* success_keys(const json::Object& reply) {
    static const Keys kList{"tools"};
    static const Keys kHelp{"description", "name", "params"};
    // Each calculator's, as its tool table entry has them.
    static const std::vector<Keys> kTools = [] {
        std::vector<Keys> keys;
        for (const daemon::Tool& tool : daemon::tool_catalogue) {
            Keys members;
            for (const daemon::ToolOutput& output : tool.outputs) members.insert(output.name);
            keys.push_back(members);
        }
        return keys;
    }();
    const json::Value* tool = reply.find("tool");
    if (tool == nullptr) return reply.find("tools") ? &kList : &kHelp;
    const std::string* name = tool->as_string();
    if (name == nullptr) return nullptr;
    const daemon::Tool* found = daemon::find_tool(*name);
    return found ? &kTools[static_cast<std::size_t>(found - daemon::tool_catalogue.data())] : nullptr;
}

void check_shape(const json::Object& reply, std::string_view line) {
    if (const json::Value* error = reply.find("error")) {
        const std::string* text = error->as_string();
        if (reply.size() != 1 || text == nullptr) fail("error reply with other members", line);
        if (!is_known_error(*text)) fail("unknown error text", *text);
        return;
    }
    const Keys* keys = success_keys(reply);
    if (keys == nullptr || keys->size() != reply.size()) fail("reply of no known shape", line);
    for (const auto& [key, value] : reply) {
        if (!keys->count(key)) fail("unexpected reply member", key);
        // Replies carry only texts and arrays of texts.
        if (const json::Array* items = value.as_array()) {
            for (const json::Value& item : *items)
                if (!item.as_string()) fail("array of non-texts in a reply", line);
        } else if (!value.as_string()) {
            fail("non-text value in a reply", line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string prefix = "earlier reply\n";
    std::string out = prefix;
    const bool answered = daemon::answer_line(line, out);

    if (!starts_with(out, prefix)) fail("earlier output was changed", line);
    const std::string_view reply = std::string_view(out).substr(prefix.size());
    const bool blank = trim_unicode_space(line).empty();
    if (blank) {
        if (answered || !reply.empty()) fail("a blank line got a reply", line);
        return 0;
    }
    if (!answered) fail("a non-blank line got no reply", line);
    if (reply.empty() || reply.back() != '\n') fail("reply does not end in a line feed", reply);
    const std::string_view text = reply.substr(0, reply.size() - 1);
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in a reply", reply);
    if (daemon::is_valid_utf8(line) && !daemon::is_valid_utf8(text)) fail("UTF-8 line got a non-UTF-8 reply", line);

    json::ParseResult parsed = json::parse(text);
    if (const auto* error = std::get_if<json::ParseError>(&parsed)) fail("reply is not JSON", error->describe());
    const json::Object* object = std::get<json::Value>(parsed).as_object();
    if (object == nullptr) fail("reply is not an object", text);
    check_shape(*object, line);
    return 0;
}
