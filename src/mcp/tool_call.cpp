#include "mcp/tool_call.hpp"

#include <utility>

#include "daemon/catalogue.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "daemon/tools.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/tool_arguments.hpp"

namespace tessivo::mcp {

namespace {

using Kind = Field::Kind;

json::Value text_content(std::string text) {
    json::Object item;
    item.set("type", json::Value("text"));
    item.set("text", json::Value(std::move(text)));
    json::Array content;
    content.emplace_back(std::move(item));
    return json::Value(std::move(content));
}

jsonrpc::Error invalid_params(std::string message, std::string_view subject = {}) {
    return {jsonrpc::kInvalidParams, std::move(message), subject};
}

}  // namespace

json::Object tool_error(std::string text) {
    json::Object result;
    result.set("content", text_content(std::move(text)));
    result.set("isError", json::Value(true));
    return result;
}

json::Object tool_result(json::Object reply) {
    // An error reply does not match the tool's output schema, so it travels
    // as the text of a failed call only.
    if (const json::Value* error = reply.find("error"); error != nullptr && error->as_string() != nullptr) {
        return tool_error(*error->as_string());
    }
    json::Object result;
    result.set("content", text_content(json::to_string(json::Value(reply))));
    result.set("structuredContent", json::Value(std::move(reply)));
    return result;
}

Outcome call_tool(const MessageFields& message, std::string_view version) {
    if (!message.params.present()) return invalid_params("Invalid params: tools/call needs params with a tool name");
    if (!message.name.is(Kind::String)) return invalid_params("Invalid params: name must be a string");
    const std::string_view name = message.name.text;

    // Only the calculators are tools here; list and help are the daemon's own.
    const daemon::Tool* tool = daemon::find_tool(name);
    if (tool == nullptr) return invalid_params("Unknown tool: ", name);

    if (message.arguments.present() && !message.arguments.is(Kind::Object)) {
        return invalid_params("Invalid params: arguments must be an object");
    }
    const daemon::Request& arguments = message.argument_members;
    if (std::string problems = argument_problems(tool->inputs, arguments); !problems.empty()) {
        if (reports_bad_arguments_as_tool_errors(version)) return json::Value(tool_error(std::move(problems)));
        return invalid_params(std::move(problems));
    }

    // Kept from call to call, on the server's one thread: a calculator's
    // reply is short, and then takes no allocation.
    static daemon::Output reply_text;
    reply_text.clear();
    daemon::Reply reply(reply_text);
    daemon::calculator_reply(static_cast<std::size_t>(tool - daemon::tool_catalogue.data()), arguments, reply);
    reply.close();
    // The daemon's reply, read back as the structured result.
    json::ParseResult parsed = json::parse(reply_text.view());
    return json::Value(tool_result(std::get<json::Object>(std::move(std::get<json::Value>(parsed).data))));
}

}  // namespace tessivo::mcp
