#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "json/event_reader.hpp"
#include "json/number.hpp"
#include "daemon/request_sink.hpp"
#include "mcp/message.hpp"
#include "mcp/remembered_meta.hpp"

namespace tessivo::mcp {

// How messages are read. The sink stores nothing nested and no number as a
// value of its own, so neither depth nor a number beyond the range of a
// double is a reason to refuse a message: it is answered, with its id, as
// what it holds deserves.
inline constexpr json::ReadOptions kMessageReadOptions{static_cast<std::size_t>(-1), false};

// Fills MessageFields straight from the reader's events: for the one message
// of a text, or for each element of a top-level array (a batch), which goes
// to the element handler as soon as it has been read.
class MessageSink {
public:
    using ElementHandler = std::function<void(const MessageFields&)>;

    // `text_end` ends the text the keys are in. Without a handler the
    // elements of a batch are only read. `fields` holds each message as it
    // is read: kept by the caller from one text to the next, its argument
    // table is made once, not for every message (8% of a tools/list's
    // instructions).
    // `meta`, when given, is the _meta a client sent before: kept by the
    // caller from one text to the next too, it is taken from there when the
    // same bytes come again.
    MessageSink(MessageFields& fields, const char* text_end, ElementHandler on_element,
                RememberedMeta* meta = nullptr)
        : text_end_(text_end), on_element_(std::move(on_element)), fields_(fields), meta_(meta) {}

    // After reading: whether the text was a batch, and of how many elements.
    bool is_batch() const { return batch_; }
    std::size_t batch_size() const { return batch_size_; }
    // The text's message, when it was not a batch.
    const MessageFields& message() const { return fields_; }

    // While an object `arguments` is read, its events go to the daemon's own
    // sink, so a tool sees its arguments as the daemon sees a request.
    void begin_object() {
        if (!arguments_) value(Field::Kind::Object, {});
        if (arguments_) arguments_->begin_object();
        ++depth_;
    }
    void begin_array() {
        if (arguments_) {
            arguments_->begin_array();
        } else {
            value(Field::Kind::Array, {});
        }
        ++depth_;
    }
    void end_object(const char* after) {
        if (arguments_) arguments_->end_object();
        close(after);
    }
    void end_array() {
        if (arguments_) arguments_->end_array();
        close(nullptr);
    }
    void key(std::string_view key);
    void string(std::string_view text) {
        if (arguments_) return arguments_->string(text);
        value(Field::Kind::String, text);
    }
    void number(const json::Number& number, std::string_view literal) {
        if (arguments_) return arguments_->number(number, literal);
        value(Field::Kind::Number, literal);
    }
    void boolean(bool b) {
        if (arguments_) return arguments_->boolean(b);
        value(Field::Kind::Boolean, {});
    }
    void null() {
        if (arguments_) return arguments_->null();
        value(Field::Kind::Null, {});
    }
    // At an object: when it is the value of params._meta and its bytes are
    // the remembered ones, the position past it; otherwise null, to read it.
    char* known_object(char* at, const char* end) {
        if (next_field_ != &fields_.meta || meta_ == nullptr) return nullptr;
        return recall_meta(at, end);
    }

private:
    const char* text_end_;
    ElementHandler on_element_;
    MessageFields& fields_;
    RememberedMeta* meta_;
    bool batch_ = false;
    std::size_t batch_size_ = 0;

    // Arrays and objects open around the reading position, and the depths
    // inside the message, its params and their arguments (0: none open).
    std::size_t depth_ = 0;
    std::size_t message_depth_ = 0;
    std::size_t params_depth_ = 0;
    std::size_t meta_depth_ = 0;
    std::size_t arguments_depth_ = 0;
    std::optional<daemon::RequestSink<daemon::KeyTally>> arguments_;  // while arguments are read

    Field* next_field_ = nullptr;  // what the value after the last key fills

    // Every value outside the arguments, as it begins.
    void value(Field::Kind kind, std::string_view text);
    char* recall_meta(char* at, const char* end);
    // `after` ends the object closed, null for an array.
    void close(const char* after);
    void begin_message(Field::Kind kind);
    void clear_meta_members() {
        for (const auto member : kMetaMembers) fields_.*member = Field{};
    }
    void end_element();
};

// Defined here, inline: each is called from the reader for every event, and
// out of line the calls cost a stateless request 6% of its instructions.

namespace message_sink_detail {

inline Field* envelope_member(MessageFields& fields, std::string_view key) {
    if (key == "jsonrpc") return &fields.jsonrpc;
    if (key == "id") return &fields.id;
    if (key == "method") return &fields.method;
    if (key == "params") return &fields.params;
    return nullptr;
}

inline Field* params_member(MessageFields& fields, std::string_view key) {
    if (key == "protocolVersion") return &fields.protocol_version;
    if (key == "cursor") return &fields.cursor;
    if (key == "name") return &fields.name;
    if (key == "arguments") return &fields.arguments;
    if (key == "_meta") return &fields.meta;
    if (key == "uri") return &fields.uri;
    return nullptr;
}

// Every field it fills is one of kMetaMembers.
inline Field* meta_member(MessageFields& fields, std::string_view key) {
    if (key == "io.modelcontextprotocol/protocolVersion") return &fields.meta_protocol_version;
    if (key == "io.modelcontextprotocol/clientCapabilities") return &fields.meta_client_capabilities;
    return nullptr;
}

}  // namespace message_sink_detail

[[gnu::always_inline]] inline void MessageSink::key(std::string_view key) {
    if (arguments_) return arguments_->key(key);
    next_field_ = nullptr;
    // No depth is 0 inside an object, so a level that is not open never matches.
    if (depth_ == message_depth_) {
        if (key == "result" || key == "error") fields_.has_result_or_error = true;
        next_field_ = message_sink_detail::envelope_member(fields_, key);
    } else if (depth_ == params_depth_) {
        next_field_ = message_sink_detail::params_member(fields_, key);
    } else if (depth_ == meta_depth_) {
        next_field_ = message_sink_detail::meta_member(fields_, key);
    }
}

[[gnu::always_inline]] inline void MessageSink::value(Field::Kind kind, std::string_view text) {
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
        clear_meta_members();
        fields_.clear_arguments();
        if (kind == Field::Kind::Object) params_depth_ = depth_ + 1;
    } else if (field == &fields_.meta) {
        clear_meta_members();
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

// Out of line: a request takes it once, as a rule.
[[gnu::noinline]] inline char* MessageSink::recall_meta(char* at, const char* end) {
    char* const after = meta_->recall(at, end, fields_);
    if (after != nullptr) {
        // As reading the object would have left them.
        next_field_ = nullptr;
        fields_.meta = Field{Field::Kind::Object, {}};
    }
    return after;
}

inline void MessageSink::close(const char* after) {
    const std::size_t inside = depth_--;
    if (inside == arguments_depth_) {
        arguments_depth_ = 0;
        arguments_.reset();
    } else if (inside == meta_depth_) {
        // An object: only one is read at meta_depth_.
        meta_depth_ = 0;
        if (meta_ != nullptr) meta_->remember(after, fields_);
    } else if (inside == params_depth_) {
        params_depth_ = 0;
    } else if (inside == message_depth_) {
        message_depth_ = 0;
        if (batch_) end_element();
    }
}

inline void MessageSink::begin_message(Field::Kind kind) {
    fields_.reset();
    fields_.kind = kind;
    if (kind == Field::Kind::Object) {
        message_depth_ = depth_ + 1;
    } else if (batch_) {
        // Not a request at all; what it holds is of no interest.
        end_element();
    }
}

inline void MessageSink::end_element() {
    ++batch_size_;
    if (on_element_) on_element_(fields_);
}

}  // namespace tessivo::mcp
