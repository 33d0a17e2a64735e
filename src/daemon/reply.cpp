#include "daemon/reply.hpp"

namespace tessivo::daemon {

json::Object error_reply(std::string_view message) {
    json::Object reply;
    reply.set("error", message);
    return reply;
}

json::Object unknown_tool_reply(std::string_view name) {
    std::string message;
    message.reserve(name.size() + 48);
    message.append("unknown tool: \"").append(name).append("\". Send {\"tool\":\"list\"} for options.");
    return error_reply(message);
}

}  // namespace tessivo::daemon
