#include "mcp/tool_list.hpp"

#include <string>

#include "calc/models.hpp"
#include "daemon/catalogue.hpp"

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
    if (input.kind == daemon::ToolInput::Kind::Text) {
        json::Object schema = typed("string", model_description(input));
        schema.set("default", json::Value(input.text_default));
        return schema;
    }
    json::Object schema = typed("number", input.meaning);
    schema.set("default", json::Value(input.number_default));
    return schema;
}

json::Object input_schema(const daemon::Tool& tool) {
    json::Object properties;
    for (const daemon::ToolInput& input : tool.inputs) properties.set(std::string(input.name), input_property(input));
    json::Object schema;
    schema.set("type", json::Value("object"));
    schema.set("properties", json::Value(std::move(properties)));
    return schema;
}

json::Object output_schema(const daemon::Tool& tool) {
    json::Object properties;
    json::Array required;
    for (const daemon::ToolOutput& output : tool.outputs) {
        json::Object property = typed("string", output.meaning);
        if (output.name == daemon::kToolNameOutput.name) property.set("const", json::Value(tool.name));
        properties.set(std::string(output.name), json::Value(std::move(property)));
        required.emplace_back(output.name);
    }
    json::Object schema;
    schema.set("type", json::Value("object"));
    schema.set("properties", json::Value(std::move(properties)));
    schema.set("required", json::Value(std::move(required)));
    return schema;
}

// The tools only compute: they change nothing, give the same result for the
// same arguments and reach nothing outside, so a client need not ask the
// user before each call (Tools, ToolAnnotations).
json::Object annotations() {
    json::Object hints;
    hints.set("readOnlyHint", json::Value(true));
    hints.set("destructiveHint", json::Value(false));
    hints.set("idempotentHint", json::Value(true));
    hints.set("openWorldHint", json::Value(false));
    return hints;
}

}  // namespace

std::string_view tool_title(const daemon::Tool& tool) {
    return tool.description.substr(0, tool.description.find(kTitleEnd));
}

json::Object tool_definition(const daemon::Tool& tool) {
    json::Object definition;
    definition.set("name", json::Value(tool.name));
    definition.set("title", json::Value(tool_title(tool)));
    definition.set("description", json::Value(tool.description));
    definition.set("inputSchema", json::Value(input_schema(tool)));
    definition.set("outputSchema", json::Value(output_schema(tool)));
    definition.set("annotations", json::Value(annotations()));
    return definition;
}

json::Object tools_list_result() {
    json::Array tools;
    tools.reserve(daemon::tool_catalogue.size());
    for (const daemon::Tool& tool : daemon::tool_catalogue) tools.emplace_back(tool_definition(tool));
    json::Object result;
    result.set("tools", json::Value(std::move(tools)));
    return result;
}

}  // namespace tessivo::mcp
