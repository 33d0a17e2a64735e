#include "mcp/jsonrpc.hpp"

#include <utility>

#include "json/writer.hpp"
#include "mcp/protocol_version.hpp"

namespace tessivo::mcp::jsonrpc {

namespace {

using Kind = Field::Kind;

bool is_valid_id(const Field& id) { return id.is(Kind::String) || id.is(Kind::Number); }

// Written in the writer's order, keys by their bytes: error, id, jsonrpc, result.
void write_id_and_version(const Field& id, std::string& out) {
    if (id.is(Kind::String)) {
        out += "\"id\":";
        json::write_string(id.text, out);
        out += ',';
    } else if (id.is(Kind::Number)) {
        // A client may read it as a big integer; a double would not match.
        out += "\"id\":";
        out += id.text;
        out += ',';
    }
    out += "\"jsonrpc\":\"2.0\"";
}

void write_version_data(std::string_view requested, std::string& out) {
    out += "\"data\":{\"requested\":";
    json::write_string(requested, out);
    out += ",\"supported\":[";
    for (std::string_view version : kStatelessProtocolVersions) {
        if (version != kStatelessProtocolVersions.front()) out += ',';
        json::write_string(version, out);
    }
    out += "]},";
}

}  // namespace

Message classify(const MessageFields& message) {
    if (message.kind != Kind::Object) return Invalid{{}, "a message must be a JSON object"};
    // JSON-RPC 2.0, section 5: a response is never answered, however it is written.
    if (!message.method.present() && message.has_result_or_error) return StrayResponse{};
    if (message.id.present() && !is_valid_id(message.id)) return Invalid{{}, "id must be a string or a number"};
    const Field& id = message.id;

    if (!message.jsonrpc.is(Kind::String) || message.jsonrpc.text != "2.0") {
        return Invalid{id, "jsonrpc must be \"2.0\""};
    }
    if (!message.method.is(Kind::String)) return Invalid{id, "method must be a string"};
    if (message.params.present() && !message.params.is(Kind::Object) && !message.params.is(Kind::Array)) {
        return Invalid{id, "params must be an object"};
    }
    return Call{id, message.method.text};
}

void write_result(const Field& id, const json::Value& result, std::string& out) {
    out += '{';
    write_id_and_version(id, out);
    out += ",\"result\":";
    json::write(result, out);
    out += '}';
}

void write_error(const Field& id, const Error& error, std::string& out) {
    out += "{\"error\":{\"code\":";
    out += std::to_string(error.code);
    out += ',';
    if (error.requested_version) write_version_data(*error.requested_version, out);
    if (error.resource_uri) {
        out += "\"data\":{\"uri\":";
        json::write_string(*error.resource_uri, out);
        out += "},";
    }
    out += "\"message\":\"";
    json::write_string_content(error.message, out);
    json::write_string_content(error.subject, out);
    out += "\"},";
    write_id_and_version(id, out);
    out += '}';
}

}  // namespace tessivo::mcp::jsonrpc
