// tessivo-mcp's message sink against the value tree of the same text, and
// the session's answer to any text. Whatever the strict reader accepts, the
// sink accepts too and holds what the tree holds, field for field; its
// arguments are the request the daemon would read from that object. Read
// again with the _meta it remembered, the text gets the same fields or the
// same error. And any
// text gets at most one line, a response object or an array of them, whose
// numeric id is the literal that was sent.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "calc/unicode_space.hpp"
#include "json/event_reader.hpp"
#include "json/reader.hpp"
#include "json/tree_sink.hpp"
#include "daemon/request.hpp"
#include "daemon/utf8.hpp"
#include "mcp/message_sink.hpp"
#include "mcp/session.hpp"

namespace {

using namespace tessivo;
using mcp::Field;
using mcp::MessageFields;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

Field::Kind kind_of(const json::Value* value) {
    if (value == nullptr) return Field::Kind::Absent;
    if (value->is_null()) return Field::Kind::Null;
    if (value->is_number()) return Field::Kind::Number;
    if (value->as_string() != nullptr) return Field::Kind::String;
    if (value->as_array() != nullptr) return Field::Kind::Array;
    if (value->as_object() != nullptr) return Field::Kind::Object;
    return Field::Kind::Boolean;
}

const json::Value* member(const json::Object* object, std::string_view key) {
    return object != nullptr ? object->find(key) : nullptr;
}

void check_field(const Field& field, const json::Value* value, std::string_view text) {
    if (field.kind != kind_of(value)) fail("field of another kind", text);
    if (field.is(Field::Kind::String) && field.text != *value->as_string()) fail("text of other bytes", text);
    if (field.is(Field::Kind::Number)) {
        const json::ParseResult literal = json::parse(field.text);
        if (!std::holds_alternative<json::Value>(literal) || std::get<json::Value>(literal) != *value) {
            fail("number literal of another value", text);
        }
    }
}

void check_arguments(const daemon::Request& direct, const json::Object& object, std::string_view text) {
    daemon::Request tree;
    tree.assign(object);
    for (const auto& [key, value] : object) {
        const daemon::RequestMember& a = direct.member(key);
        const daemon::RequestMember& b = tree.member(key);
        if (a.kind != b.kind) fail("argument lost or of another kind", text);
        if (a.kind == daemon::RequestMember::Kind::Number &&
            std::bit_cast<std::uint64_t>(a.number) != std::bit_cast<std::uint64_t>(b.number)) {
            fail("argument of another value", text);
        }
        if (a.kind == daemon::RequestMember::Kind::Text && a.text != b.text) fail("argument text", text);
    }
}

// What the sink read of one message against the tree of that message.
void check_message(const MessageFields& fields, const json::Value& tree, std::string_view text) {
    if (fields.kind != kind_of(&tree)) fail("message of another kind", text);
    const json::Object* object = tree.as_object();
    if (object == nullptr) return;
    check_field(fields.jsonrpc, member(object, "jsonrpc"), text);
    check_field(fields.id, member(object, "id"), text);
    check_field(fields.method, member(object, "method"), text);
    check_field(fields.params, member(object, "params"), text);
    const bool answers = member(object, "result") != nullptr || member(object, "error") != nullptr;
    if (fields.has_result_or_error != answers) fail("result or error seen wrongly", text);

    const json::Value* params_value = member(object, "params");
    const json::Object* params = params_value != nullptr ? params_value->as_object() : nullptr;
    check_field(fields.protocol_version, member(params, "protocolVersion"), text);
    check_field(fields.cursor, member(params, "cursor"), text);
    check_field(fields.name, member(params, "name"), text);
    check_field(fields.arguments, member(params, "arguments"), text);
    check_field(fields.meta, member(params, "_meta"), text);
    const json::Value* meta_value = member(params, "_meta");
    const json::Object* meta = meta_value != nullptr ? meta_value->as_object() : nullptr;
    check_field(fields.meta_protocol_version, member(meta, "io.modelcontextprotocol/protocolVersion"), text);
    check_field(fields.meta_client_capabilities, member(meta, "io.modelcontextprotocol/clientCapabilities"), text);
    const json::Value* arguments = member(params, "arguments");
    if (arguments != nullptr && arguments->as_object() != nullptr) {
        check_arguments(fields.argument_members, *arguments->as_object(), text);
    }
}

// A result with its id, or an error with its id when that could be read;
// never a null id.
bool is_response(const json::Value& value) {
    const json::Object* object = value.as_object();
    const json::Value* version = member(object, "jsonrpc");
    const json::Value* id = member(object, "id");
    const bool has_result = member(object, "result") != nullptr;
    return version != nullptr && version->as_string() != nullptr && *version->as_string() == "2.0" &&
           has_result != (member(object, "error") != nullptr) && (id != nullptr || !has_result) &&
           (id == nullptr || id->as_string() != nullptr || id->is_number());
}

// The answer to the text, trimmed as the server trims a line, of a session
// that negotiated `version`, or of one never initialized ("").
void check_answer(std::string_view version, std::string_view text, const MessageFields* single) {
    if (!daemon::is_valid_utf8(text)) return;
    text = trim_unicode_space(text);
    if (text.empty()) return;
    mcp::Session session;
    std::string out;
    if (!version.empty()) {
        std::string init = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":")" +
                           std::string(version) + "\"}}";
        session.answer(init, out);
        out.clear();
    }
    std::string copy(text);
    session.answer(copy, out);
    if (out.empty()) return;
    if (out.back() != '\n' || out.find('\n') != out.size() - 1) fail("not one line", out);
    out.pop_back();

    // Ids may be numbers beyond the range of a double.
    std::string reread = out;
    json::TreeSink sink;
    if (json::read(reread, sink, json::ReadOptions{json::kMaxNesting, false})) fail("an answer that is not JSON", out);
    const json::Value answer = sink.take();
    if (const json::Array* batch = answer.as_array()) {
        if (batch->empty()) fail("an empty array of responses", text);
        for (const json::Value& response : *batch) {
            if (!is_response(response)) fail("not a response in the array", out);
        }
    } else if (!is_response(answer)) {
        fail("not a response", out);
    }
    if (single != nullptr && single->id.is(Field::Kind::Number) && answer.as_object() != nullptr &&
        out.find("\"id\":" + std::string(single->id.text) + ",") == std::string::npos) {
        fail("an id that is not the literal sent", out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string lenient_text(text);
    mcp::MessageFields fields;
    mcp::MessageSink sink(fields, lenient_text.data() + lenient_text.size(), nullptr);
    const auto lenient_error = json::read(lenient_text, sink, mcp::kMessageReadOptions);

    const json::ParseResult parsed = json::parse(text);
    if (const auto* strict_error = std::get_if<json::ParseError>(&parsed)) {
        const bool lifted = strict_error->code == json::ParseErrorCode::RecursionLimitExceeded ||
                            strict_error->code == json::ParseErrorCode::NumberOutOfRange;
        if (!lifted && (!lenient_error || lenient_error->describe() != strict_error->describe())) {
            fail("another error", text);
        }
    } else {
        if (lenient_error) fail("an error only the sink sees", text);
        if (!sink.is_batch()) check_message(sink.message(), std::get<json::Value>(parsed), text);
    }

    // The second time round the same _meta is taken unread.
    mcp::RememberedMeta remembered;
    for (int round = 0; round < 2; ++round) {
        std::string again(text);
        mcp::MessageFields again_fields;
        mcp::MessageSink again_sink(again_fields, again.data() + again.size(), nullptr, &remembered);
        const auto again_error = json::read(again, again_sink, mcp::kMessageReadOptions);
        if (again_error.has_value() != lenient_error.has_value() ||
            (again_error && again_error->describe() != lenient_error->describe())) {
            fail("another error with a remembered _meta", text);
        }
        if (const auto* tree = std::get_if<json::Value>(&parsed); tree != nullptr && !again_sink.is_batch()) {
            check_message(again_sink.message(), *tree, text);
        }
    }

    const MessageFields* single = !lenient_error && !sink.is_batch() ? &sink.message() : nullptr;
    check_answer("2025-03-26", text, single);
    check_answer("2025-11-25", text, single);
    check_answer("", text, single);
    return 0;
}
