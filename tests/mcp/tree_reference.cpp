/*
 * Builds the expected answer to a request as a JSON value tree and serialises it, so its bytes can
 * be compared with the server's. A request passes through response, which parses it, decides
 * whether it stands alone or belongs to a session, and checks its version before choosing a
 * result. Tool calls go on to call_result, which validates the arguments, runs the daemon's own
 * request handler and reads its text back. Failures take two forms: a protocol error becomes the
 * response's "error" member, while a tool error is an ordinary result marked isError. Helpers
 * report a protocol error as a non-empty object, and an empty one means success.
 */
#include "tree_reference.hpp"

#include <cstdint>
#include <utility>

#include "calc/models.hpp"
#include "daemon/catalogue.hpp"
#include "daemon/dispatch.hpp"
#include "daemon/request_sink.hpp"
#include "daemon/tools.hpp"
#include "json/event_reader.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "mcp/server_identity.hpp"
#include "mcp/stateless.hpp"
#include "mcp/tool_list.hpp"

namespace tessivo::testing::tree_reference {

namespace {

// For text that must be JSON: std::get throws std::bad_variant_access when the parse failed.
// Request text, which may be malformed, is parsed in response instead.
json::Value parse(std::string_view text) { return std::get<json::Value>(json::parse(text)); }

// Gives null both for a missing key and for a value that is not an object, so callers need no type
// check first. The pointer refers into the given value and lasts no longer than it does.
const json::Value* find(const json::Value& value, std::string_view key) {
    const json::Object* object = value.as_object();
    return object != nullptr ? object->find(key) : nullptr;
}

json::Object text_item(std::string text) {
    json::Object item;
    item.set("type", json::Value("text"));
    item.set("text", json::Value(std::move(text)));
    return item;
}

json::Object tool_error(std::string text) {
    json::Array content;
    content.emplace_back(text_item(std::move(text)));
    json::Object result;
    result.set("content", json::Value(std::move(content)));
    result.set("isError", json::Value(true));
    return result;
}

// The default, -32602, is JSON-RPC's code for invalid params. Callers pass another code only for a
// parse error or an unsupported version.
json::Object protocol_error(std::string message, std::int64_t code = -32602) {
    json::Object error;
    error.set("code", json::Value(code));
    error.set("message", json::Value(std::move(message)));
    return error;
}

constexpr std::string_view kStateless = "2026-07-28";
constexpr std::string_view kVersionKey = "io.modelcontextprotocol/protocolVersion";

// The version a request names in params._meta, if it names one.
const json::Value* named_version(const json::Value* params) {
    const json::Value* meta = params != nullptr ? find(*params, "_meta") : nullptr;
    return meta != nullptr ? find(*meta, kVersionKey) : nullptr;
}

// What a request naming its version must hold besides, or the error that says
// what it lacks; empty when it is whole.
json::Object stateless_problem(const json::Value* params) {
    // The checks run from the outside in and the first failure is the one reported, so their order
    // decides which message a request with several faults gets.
    if (params == nullptr || params->as_object() == nullptr) {
        return protocol_error("Invalid params: params must be an object holding _meta");
    }
    const json::Value* version = named_version(params);
    if (version == nullptr) return protocol_error("Invalid params: _meta needs " + std::string(kVersionKey));
    if (version->as_string() == nullptr) {
        return protocol_error("Invalid params: " + std::string(kVersionKey) + " must be a string");
    }
    // An exact match, not a range: any other string is refused, with the requested version echoed
    // beside the one supported.
    if (*version->as_string() != kStateless) {
        json::Object data;
        data.set("requested", *version);
        data.set("supported", json::Value(json::Array{json::Value(kStateless)}));
        json::Object error = protocol_error("Unsupported protocol version", -32022);
        error.set("data", json::Value(std::move(data)));
        return error;
    }
    // The inner find cannot give null here, because the version was already found inside the same
    // _meta.
    const json::Value* capabilities = find(*find(*params, "_meta"), "io.modelcontextprotocol/clientCapabilities");
    if (capabilities == nullptr) {
        return protocol_error("Invalid params: _meta needs io.modelcontextprotocol/clientCapabilities");
    }
    if (capabilities->as_object() == nullptr) {
        return protocol_error("Invalid params: io.modelcontextprotocol/clientCapabilities must be an object");
    }
    return {};
}

std::string quoted(std::string_view text) {
    std::string out;
    json::write_string(text, out);
    return out;
}

// What a model must mend in the arguments: the members the inputSchema does
// not name (the tree's keys are in byte order), then those of the wrong type.
std::string argument_problems(const daemon::Tool& tool, const json::Object& arguments) {
    // For a tool t taking a and b, where a is a number, the arguments {"a":"1","x":0,"y":0} give:
    // Invalid arguments: unknown arguments "x", "y" (t takes "a", "b"); a must be a number.
    std::string unknown, inputs;
    std::size_t unknown_count = 0;
    for (const auto& [key, value] : arguments) {
        bool taken = false;
        for (const daemon::ToolInput& input : tool.inputs) taken = taken || input.name == key;
        if (taken) continue;
        unknown += (unknown.empty() ? "" : ", ") + quoted(key);
        ++unknown_count;
    }
    for (const daemon::ToolInput& input : tool.inputs) inputs += (inputs.empty() ? "" : ", ") + quoted(input.name);
    std::string text;
    if (unknown_count != 0) {
        text = (unknown_count == 1 ? "unknown argument " : "unknown arguments ") + unknown + " (" +
               std::string(tool.name) + " takes " + inputs + ")";
    }
    for (const daemon::ToolInput& input : tool.inputs) {
        const json::Value* given = arguments.find(input.name);
        // An absent input is not a problem at this stage; the request goes to the daemon without
        // it.
        if (given == nullptr) continue;
        const bool text_input = input.kind == daemon::ToolInput::Kind::Text;
        if (text_input ? given->as_string() != nullptr : given->is_number()) continue;
        // The separator is added only when something precedes it, be it the unknown names or an
        // earlier wrong type.
        text += text.empty() ? "" : "; ";
        text += std::string(input.name) + (text_input ? " must be a string" : " must be a number");
    }
    return text.empty() ? text : "Invalid arguments: " + text;
}

// The refusal of a text naming no row of its choice (a model outside the
// model table), or nothing.
std::string choice_refusal(const daemon::Tool& tool, const json::Object& arguments) {
    for (const daemon::ToolInput& input : tool.inputs) {
        const json::Value* given = input.choice ? arguments.find(input.name) : nullptr;
        // Skips inputs that have no choice table, were not given, are not text, or name a known
        // row. The first input left over is the one refused.
        if (given == nullptr || given->as_string() == nullptr || input.choice->find(*given->as_string())) continue;
        std::string names;
        for (std::string_view row : input.choice->names) names += (names.empty() ? "" : ", ") + quoted(row);
        return "Unknown " + std::string(input.name) + " " + quoted(*given->as_string()) + ": use one of " + names +
               " (any letter case)";
    }
    return {};
}

// The notes of the daemon's results for these arguments.
std::vector<std::string> notes_of(const daemon::Tool& tool, const json::Object& arguments) {
    json::Object request = arguments;
    request.set("tool", json::Value(tool.name));
    std::string text = json::to_string(json::Value(std::move(request)));
    daemon::Request members;
    // The sink is given the end of this same buffer, which the reader receives as writable
    // characters, so text must be complete and must not be resized from here on.
    daemon::RequestSink sink(members, text.data() + text.size());
    static_cast<void>(json::read(std::span<char>(text.data(), text.size()), sink));
    daemon::Output discarded, text_discarded;
    daemon::Reply reply(discarded);
    daemon::ReplyFacts facts;
    // The catalogue index comes from pointer subtraction, so tool must refer to the element inside
    // tool_catalogue; a copy of it would give a meaningless index.
    daemon::calculator_reply_and_text(static_cast<std::size_t>(&tool - daemon::tool_catalogue.data()), members, reply,
                                      text_discarded, &facts);
    reply.close();
    std::vector<std::string> notes;
    // Subject and text are joined with nothing between them, into strings that outlive the locals
    // here.
    for (const NoteText& note : facts.notes) notes.push_back(std::string(note.subject) + std::string(note.text));
    return notes;
}

// The daemon's reply to the tool's request with these arguments, read as a tree.
json::Object daemon_reply(std::string_view tool, const json::Object& arguments) {
    json::Object request = arguments;
    request.set("tool", json::Value(tool));
    return std::get<json::Object>(parse(daemon::handle_request(json::to_string(json::Value(std::move(request))))).data);
}

// The result of a tools/call, or the protocol error in `error`.
json::Object call_result(const json::Value& params, std::string_view version, bool stateless, json::Object& error) {
    const json::Value* name = find(params, "name");
    if (name == nullptr || name->as_string() == nullptr) {
        error = protocol_error("Invalid params: name must be a string");
        return {};
    }
    const daemon::Tool* tool = daemon::find_tool(*name->as_string());
    if (tool == nullptr) {
        error = protocol_error("Unknown tool: " + *name->as_string());
        return {};
    }
    const json::Value* given = find(params, "arguments");
    if (given != nullptr && given->as_object() == nullptr) {
        error = protocol_error("Invalid params: arguments must be an object");
        return {};
    }
    const json::Object arguments = given != nullptr ? *given->as_object() : json::Object{};
    if (std::string problems = argument_problems(*tool, arguments); !problems.empty()) {
        // Versions are dates written year first, so comparing them as text orders them in time. A
        // session on 2025-06-18 sorts below 2025-11-25 and gets a protocol error; from 2025-11-25
        // on, the same problems come back as a tool error.
        if (stateless || version >= "2025-11-25") return tool_error(std::move(problems));
        error = protocol_error(std::move(problems));
        return {};
    }
    // Unlike the argument problems above, an unknown choice is a tool error whatever the version.
    if (std::string refusal = choice_refusal(*tool, arguments); !refusal.empty()) return tool_error(std::move(refusal));
    json::Object reply = daemon_reply(tool->name, arguments);
    // An "error" member in the daemon's reply must be a string, since its text is taken without a
    // check.
    if (const json::Value* refusal = reply.find("error")) return tool_error(*refusal->as_string());
    return tool_result(json::to_string(json::Value(reply)), notes_of(*tool, arguments));
}

}  // namespace

json::Object tool_result(std::string_view reply_text, const std::vector<std::string>& notes) {
    json::Object reply = std::get<json::Object>(parse(reply_text).data);
    json::Array content;
    if (!notes.empty()) {
        json::Array texts;
        std::string lines;
        for (const std::string& note : notes) {
            texts.emplace_back(note);
            lines += (lines.empty() ? "" : "\n") + note;
        }
        // Set before the reply is serialised, so the first text item and structuredContent both
        // carry the notes. Without notes the member is left out and there is a single text item.
        reply.set("notes", json::Value(std::move(texts)));
        content.emplace_back(text_item(json::to_string(json::Value(reply))));
        content.emplace_back(text_item(std::move(lines)));
    } else {
        content.emplace_back(text_item(json::to_string(json::Value(reply))));
    }
    json::Object result;
    result.set("content", json::Value(std::move(content)));
    // The reply is moved only here, after its text has been written from it.
    result.set("structuredContent", json::Value(std::move(reply)));
    return result;
}

std::string response(std::string_view request_text, std::string_view session_version) {
    json::ParseResult parsed = json::parse(request_text);
    json::Object response;
    response.set("jsonrpc", json::Value("2.0"));
    if (const auto* failure = std::get_if<json::ParseError>(&parsed)) {
        // Returns before an id is set, as no request was read to take one from.
        response.set("error", json::Value(protocol_error("Parse error: " + failure->describe(), -32700)));
        return json::to_string(json::Value(std::move(response)));
    }
    const json::Value request = std::get<json::Value>(std::move(parsed));
    // Well-formed JSON must hold a string "method" and an "id": both are dereferenced unchecked.
    // The reference points into request, which therefore has to live to the end of the function.
    const std::string& method = *find(request, "method")->as_string();
    const json::Value* params = find(request, "params");
    response.set("id", *find(request, "id"));
    const json::Value* named = named_version(params);
    // server/discover counts as stateless even when it names no version, so stateless_problem then
    // reports the missing one.
    const bool stateless = named != nullptr || method == "server/discover";
    json::Object error;
    if (stateless) {
        error = stateless_problem(params);
    } else if (session_version.empty()) {
        error = protocol_error("Invalid params: name " + std::string(kVersionKey) + " in _meta, or send initialize first");
    }
    if (!error.empty()) {
        response.set("error", json::Value(std::move(error)));
        return json::to_string(json::Value(std::move(response)));
    }
    // When stateless, named is a string by now: stateless_problem returned an error for every
    // other case.
    const std::string_view version = stateless ? std::string_view(*named->as_string()) : session_version;
    json::Object result;
    if (method == "tools/list") {
        result = mcp::tools_list_result(version);
        if (stateless) mcp::stateless::mark_cacheable(result);
    } else if (method == "server/discover") {
        result = mcp::stateless::discover_result();
    } else {
        // Every other method is handled as a tool call. Absent params become a null value, in
        // which no name is found, so the answer is the error about name.
        result = call_result(params != nullptr ? *params : json::Value(), version, stateless, error);
    }
    // Only call_result can have filled error since the earlier check.
    if (!error.empty()) {
        response.set("error", json::Value(std::move(error)));
    } else {
        // Applies to tool errors too, since they are results; answers within a session get neither
        // member.
        if (stateless) {
            json::Object meta;
            // A tool result names the server without its icons; the constant results with them.
            meta.set("io.modelcontextprotocol/serverInfo",
                     json::Value(mcp::server_info(version, method != "tools/call")));
            result.set("_meta", json::Value(std::move(meta)));
            result.set("resultType", json::Value("complete"));
        }
        response.set("result", json::Value(std::move(result)));
    }
    return json::to_string(json::Value(std::move(response)));
}

}  // namespace tessivo::testing::tree_reference
