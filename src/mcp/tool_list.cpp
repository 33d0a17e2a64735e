#include "mcp/tool_list.hpp"

#include <string>

#include "daemon/catalogue.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/server_identity.hpp"
#include "mcp/resources.hpp"

namespace tessivo::mcp {

namespace {

constexpr std::string_view kTitleEnd = " \u2014 ";

json::Object typed(std::string_view type, std::string_view description) {
    json::Object schema;
    schema.set("type", json::Value(type));
    schema.set("description", json::Value(description));
    return schema;
}

// The meaning and how a name is matched; the names themselves are the enum.
std::string choice_description(const daemon::ToolInput& input) {
    return std::string(input.meaning) + ": one of the names listed, matched without regard to letter case; any "
                                        "other name is refused";
}

json::Object input_property(const daemon::ToolInput& input) {
    if (input.kind == daemon::ToolInput::Kind::Text) {
        json::Object schema = typed("string", choice_description(input));
        // An enum, so that a client or a model choosing a value sees the
        // choice's names as the only ones, written as the results name them.
        json::Array names;
        for (std::string_view name : input.choice->names) names.emplace_back(name);
        schema.set("enum", json::Value(std::move(names)));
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
    // A member the tool does not take is refused, so a client can tell a
    // misspelt one before it calls.
    schema.set("additionalProperties", json::Value(false));
    return schema;
}

// The notes a result without a defined value carries, beside its texts.
json::Object notes_property() {
    json::Object item;
    item.set("type", json::Value("string"));
    json::Object notes = typed("array", "why a result has no defined value, one short text each; absent when every "
                                        "result is defined");
    notes.set("items", json::Value(std::move(item)));
    return notes;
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
    properties.set(std::string(kNotesMember), json::Value(notes_property()));
    json::Object schema;
    schema.set("type", json::Value("object"));
    schema.set("properties", json::Value(std::move(properties)));
    schema.set("required", json::Value(std::move(required)));
    // Every member is listed, so a client that checks a result finds any other.
    schema.set("additionalProperties", json::Value(false));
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

json::Object tool_definition(const daemon::Tool& tool, std::string_view version) {
    json::Object definition;
    definition.set("name", json::Value(tool.name));
    definition.set("title", json::Value(tool_title(tool)));
    definition.set("description", json::Value(tool.description));
    definition.set("inputSchema", json::Value(input_schema(tool)));
    definition.set("outputSchema", json::Value(output_schema(tool)));
    definition.set("annotations", json::Value(annotations()));
    // The calculators have no icons of their own: each shows the project's.
    if (has_icons(version)) definition.set("icons", json::Value(icons()));
    definition.set("_meta", json::Value(resources::tool_meta(tool.name)));
    return definition;
}

json::Object tools_list_result(std::string_view version) {
    json::Array tools;
    tools.reserve(daemon::tool_catalogue.size());
    for (const daemon::Tool& tool : daemon::tool_catalogue) tools.emplace_back(tool_definition(tool, version));
    json::Object result;
    result.set("tools", json::Value(std::move(tools)));
    return result;
}

}  // namespace tessivo::mcp
