#include "mcp/tool_list.hpp"

#include <string>

#include "calc/models.hpp"
#include "daemon/tool_inputs.hpp"
#include "mcp/tool_outputs.hpp"

namespace tessivo::mcp {

namespace {

constexpr std::string_view kTitleEnd = " \u2014 ";

json::Object typed(std::string_view type, std::string_view description) {
    json::Object schema;
    schema.set("type", json::Value(type));
    schema.set("description", json::Value(description));
    return schema;
}

// The meaning, the six model names and what an unknown name gets.
std::string model_description(const daemon::ToolInput& input) {
    std::string text(input.meaning);
    text += ", one of ";
    for (std::size_t i = 0; i < kModels.size(); ++i) {
        if (i != 0) text += ", ";
        text += kModels[i].name;
    }
    text += " (matched without regard to case); any other name prices ";
    text += kModels[0].name;
    return text;
}

json::Object input_property(const daemon::ToolInput& input) {
    if (input.kind == daemon::InputKind::Text) {
        json::Object schema = typed("string", model_description(input));
        schema.set("default", json::Value(input.text_default));
        return schema;
    }
    json::Object schema = typed("number", input.meaning);
    schema.set("default", json::Value(input.number_default));
    return schema;
}

json::Object input_schema(const daemon::ToolEntry& entry) {
    json::Object properties;
    for (const daemon::ToolInput& input : entry.inputs) properties.set(std::string(input.name), input_property(input));
    json::Object schema;
    schema.set("type", json::Value("object"));
    schema.set("properties", json::Value(std::move(properties)));
    return schema;
}

json::Object output_schema(const daemon::ToolEntry& entry) {
    json::Object properties;
    json::Array required;
    for (const ToolOutput& output : tool_outputs(entry.name)) {
        json::Object property = typed("string", output.meaning);
        if (output.name == "tool") property.set("const", json::Value(entry.name));
        properties.set(std::string(output.name), json::Value(std::move(property)));
        required.emplace_back(output.name);
    }
    json::Object schema;
    schema.set("type", json::Value("object"));
    schema.set("properties", json::Value(std::move(properties)));
    schema.set("required", json::Value(std::move(required)));
    return schema;
}

}  // namespace

std::string_view tool_title(const daemon::ToolEntry& entry) {
    return entry.description.substr(0, entry.description.find(kTitleEnd));
}

json::Object tool_definition(const daemon::ToolEntry& entry) {
    json::Object tool;
    tool.set("name", json::Value(entry.name));
    tool.set("title", json::Value(tool_title(entry)));
    tool.set("description", json::Value(entry.description));
    tool.set("inputSchema", json::Value(input_schema(entry)));
    tool.set("outputSchema", json::Value(output_schema(entry)));
    return tool;
}

json::Object tools_list_result() {
    json::Array tools;
    tools.reserve(daemon::tool_catalogue.size());
    for (const daemon::ToolEntry& entry : daemon::tool_catalogue) tools.emplace_back(tool_definition(entry));
    json::Object result;
    result.set("tools", json::Value(std::move(tools)));
    return result;
}

}  // namespace tessivo::mcp
