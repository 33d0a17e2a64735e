#include "mcp/tool_call.hpp"

#include <string>
#include <utility>

#include "daemon/json/reader.hpp"
#include "daemon/json/writer.hpp"
#include "daemon/request.hpp"
#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"

namespace tessivo::mcp {

namespace {

json::Value text_content(std::string text) {
    json::Object item;
    item.set("type", json::Value("text"));
    item.set("text", json::Value(std::move(text)));
    json::Array content;
    content.emplace_back(std::move(item));
    return json::Value(std::move(content));
}

jsonrpc::Error invalid_params(std::string message) { return {jsonrpc::kInvalidParams, std::move(message)}; }

}  // namespace

json::Object tool_result(json::Object reply) {
    json::Object result;
    // An error reply does not match the tool's output schema, so it travels
    // as the text of a failed call only.
    if (const json::Value* error = reply.find("error"); error != nullptr && error->as_string() != nullptr) {
        result.set("content", text_content(*error->as_string()));
        result.set("isError", json::Value(true));
        return result;
    }
    result.set("content", text_content(json::to_string(json::Value(reply))));
    result.set("structuredContent", json::Value(std::move(reply)));
    return result;
}

Outcome call_tool(const json::Object* params) {
    if (params == nullptr) return invalid_params("Invalid params: tools/call needs params with a tool name");

    const json::Value* name_value = params->find("name");
    const std::string* name = name_value != nullptr ? name_value->as_string() : nullptr;
    if (name == nullptr) return invalid_params("Invalid params: name must be a string");

    // Only the calculators are tools here; list and help are the daemon's own.
    const daemon::Tool* tool = daemon::find_tool(*name);
    if (tool == nullptr) return invalid_params("Unknown tool: " + *name);

    static const json::Object kNoArguments;
    const json::Object* arguments = &kNoArguments;
    if (const json::Value* given = params->find("arguments"); given != nullptr) {
        arguments = given->as_object();
        if (arguments == nullptr) return invalid_params("Invalid params: arguments must be an object");
    }
    daemon::Request request;
    request.assign(*arguments);
    std::string reply_text;
    daemon::Reply reply(reply_text);
    daemon::calculator_reply(static_cast<std::size_t>(tool - daemon::tool_catalogue.data()), request, reply);
    reply.close();
    // The daemon's reply, read back as the structured result.
    json::ParseResult parsed = json::parse(reply_text);
    return json::Value(tool_result(std::get<json::Object>(std::move(std::get<json::Value>(parsed).data))));
}

}  // namespace tessivo::mcp
