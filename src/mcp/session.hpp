#pragma once
#include <optional>
#include <string_view>

#include "daemon/json/value.hpp"
#include "mcp/jsonrpc.hpp"
#include "mcp/outcome.hpp"

namespace tessivo::mcp {

// One client's connection: the lifecycle state and the method table.
class Session {
public:
    // The response to one parsed message; nothing for notifications and for
    // responses the peer sends.
    std::optional<json::Object> handle(const json::Value& message);

    bool initialized() const { return !protocol_version_.empty(); }

private:
    Outcome dispatch(const jsonrpc::Call& call);
    Outcome initialize(const json::Object* params);

    std::string_view protocol_version_;  // empty until `initialize` is answered
};

}  // namespace tessivo::mcp
