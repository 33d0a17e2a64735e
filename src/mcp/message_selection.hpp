#pragma once
#include "daemon/json/tree_sink.hpp"

namespace tessivo::mcp {

// The parts of a message this server reads: the envelope's members, the
// members of params it knows, and of a call's arguments the members some
// tool reads. Everything else is checked by the reader and not stored, so a
// message costs memory for what the server uses, not for all it holds.
const json::Selection& message_selection();

}  // namespace tessivo::mcp
