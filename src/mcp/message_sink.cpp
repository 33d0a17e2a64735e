#include "mcp/message_sink.hpp"

#include <utility>

namespace tessivo::mcp {

namespace {

Field* envelope_member(MessageFields& fields, std::string_view key) {
    if (key == "jsonrpc") return &fields.jsonrpc;
    if (key == "id") return &fields.id;
    if (key == "method") return &fields.method;
    if (key == "params") return &fields.params;
    return nullptr;
}

Field* params_member(MessageFields& fields, std::string_view key) {
    if (key == "protocolVersion") return &fields.protocol_version;
    if (key == "cursor") return &fields.cursor;
    if (key == "name") return &fields.name;
    if (key == "arguments") return &fields.arguments;
    if (key == "_meta") return &fields.meta;
    if (key == "uri") return &fields.uri;
    return nullptr;
}

Field* meta_member(MessageFields& fields, std::string_view key) {
    if (key == "io.modelcontextprotocol/protocolVersion") return &fields.meta_protocol_version;
    if (key == "io.modelcontextprotocol/clientCapabilities") return &fields.meta_client_capabilities;
    return nullptr;
}

}  // namespace

void MessageSink::key(std::string_view key) {
    if (arguments_) return arguments_->key(key);
    next_field_ = nullptr;
    // No depth is 0 inside an object, so a level that is not open never matches.
    if (depth_ == message_depth_) {
        if (key == "result" || key == "error") fields_.has_result_or_error = true;
        next_field_ = envelope_member(fields_, key);
    } else if (depth_ == params_depth_) {
        next_field_ = params_member(fields_, key);
    } else if (depth_ == meta_depth_) {
        next_field_ = meta_member(fields_, key);
    }
}

void MessageSink::value(Field::Kind kind, std::string_view text) {
    if (depth_ == 0 && kind == Field::Kind::Array) {
        batch_ = true;
        return;
    }
    if (depth_ == (batch_ ? 1 : 0)) return begin_message(kind);

    Field* field = std::exchange(next_field_, nullptr);
    if (field == nullptr) return;
    *field = Field{kind, text};
    // Of a repeated member the later one counts, with nothing left of the earlier.
    if (field == &fields_.params) {
        fields_.protocol_version = fields_.cursor = fields_.name = fields_.arguments = fields_.meta = fields_.uri = Field{};
        fields_.meta_protocol_version = fields_.meta_client_capabilities = Field{};
        fields_.clear_arguments();
        if (kind == Field::Kind::Object) params_depth_ = depth_ + 1;
    } else if (field == &fields_.meta) {
        fields_.meta_protocol_version = fields_.meta_client_capabilities = Field{};
        if (kind == Field::Kind::Object) meta_depth_ = depth_ + 1;
    } else if (field == &fields_.arguments) {
        fields_.clear_arguments();
        if (kind == Field::Kind::Object) {
            arguments_depth_ = depth_ + 1;
            // Its keys tallied, for the error that names those the tool does not take.
            arguments_.emplace(fields_.argument_members, text_end_, &fields_.argument_keys);
        }
    }
}

void MessageSink::close() {
    const std::size_t inside = depth_--;
    if (inside == arguments_depth_) {
        arguments_depth_ = 0;
        arguments_.reset();
    } else if (inside == meta_depth_) {
        meta_depth_ = 0;
    } else if (inside == params_depth_) {
        params_depth_ = 0;
    } else if (inside == message_depth_) {
        message_depth_ = 0;
        if (batch_) end_element();
    }
}

void MessageSink::begin_message(Field::Kind kind) {
    fields_.reset();
    fields_.kind = kind;
    if (kind == Field::Kind::Object) {
        message_depth_ = depth_ + 1;
    } else if (batch_) {
        // Not a request at all; what it holds is of no interest.
        end_element();
    }
}

void MessageSink::end_element() {
    ++batch_size_;
    if (on_element_) on_element_(fields_);
}

}  // namespace tessivo::mcp
