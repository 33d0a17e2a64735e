#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"
#include "daemon/reply.hpp"

namespace tessivo::daemon::tools {

json::Object list(const json::Object&) {
    json::Array names;
    names.reserve(tool_catalogue.size());
    for (const ToolEntry& entry : tool_catalogue) names.emplace_back(entry.name);
    json::Object reply;
    reply.set("tools", std::move(names));
    return reply;
}

json::Object help(const json::Object& request) {
    std::string_view name;
    if (const json::Value* member = request.find("name")) {
        if (const std::string* text = member->as_string()) name = *text;
    }
    const ToolEntry* entry = find_tool(name);
    if (entry == nullptr) return unknown_tool_reply(name);

    json::Array params;
    params.reserve(entry->inputs.size());
    for (const ToolInput& input : entry->inputs) params.emplace_back(input.name);
    json::Object reply;
    reply.set("description", entry->description);
    reply.set("name", name);
    reply.set("params", std::move(params));
    return reply;
}

}  // namespace tessivo::daemon::tools
