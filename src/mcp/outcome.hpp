#pragma once
#include <variant>

#include "json/value.hpp"
#include "mcp/jsonrpc.hpp"

namespace tessivo::mcp {

// What a method gives: its result, or the JSON-RPC error to answer with.
using Outcome = std::variant<json::Value, jsonrpc::Error>;

}  // namespace tessivo::mcp
