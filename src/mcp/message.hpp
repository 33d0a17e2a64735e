#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "daemon/request.hpp"

namespace tessivo::mcp {

// One value of a message as this server reads it: its JSON kind, and the
// unescaped text of a string or the literal of a number, viewing into the
// message text.
struct Field {
    enum class Kind : std::uint8_t { Absent, Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Absent;
    std::string_view text;

    bool present() const { return kind != Kind::Absent; }
    bool is(Kind wanted) const { return kind == wanted; }
};

// What this server reads of one JSON-RPC message: the envelope's members and,
// of `params`, the members its methods take. Nothing else is kept, however
// deep or large it is; the views stay valid as long as the message text.
struct MessageEnvelope {
    Field::Kind kind = Field::Kind::Absent;  // of the message itself
    Field jsonrpc, id, method, params;
    bool has_result_or_error = false;
    // Of params, when it is an object.
    Field protocol_version, cursor, name, arguments, meta, uri;
    // Of params._meta, when it is an object: what a request without a
    // handshake declares (io.modelcontextprotocol/protocolVersion and
    // io.modelcontextprotocol/clientCapabilities).
    Field meta_protocol_version, meta_client_capabilities;
};

// Every field filled from inside params._meta, for what clears them and
// what remembers them (remembered_meta.hpp).
inline constexpr std::array kMetaMembers{&MessageEnvelope::meta_protocol_version,
                                         &MessageEnvelope::meta_client_capabilities};

struct MessageFields : MessageEnvelope {
    // Of arguments, when it is an object: its members as a calculator reads them,
    daemon::Request argument_members;
    // and a tally of its keys: how many a tool reads, the names of the others.
    daemon::KeyTally argument_keys;

    // Nothing read, as for a new message: the envelope cleared and the
    // argument members only marked absent, not each cleared (a fifth of the
    // reading of a short message).
    void reset() {
        static_cast<MessageEnvelope&>(*this) = MessageEnvelope{};
        clear_arguments();
    }
    // No arguments read: the names kept are only counted out.
    void clear_arguments() {
        argument_members.clear();
        argument_keys.clear();
    }
};

}  // namespace tessivo::mcp
