#include "mcp/constant_results.hpp"

#include <string>

#include "json/writer.hpp"
#include "mcp/stateless.hpp"
#include "mcp/tool_list.hpp"

namespace tessivo::mcp {

std::string_view tools_list_json(bool stateless) {
    if (!stateless) {
        static const std::string session = json::to_string(json::Value(tools_list_result()));
        return session;
    }
    static const std::string without_handshake = [] {
        json::Object result = tools_list_result();
        stateless::mark_cacheable(result);
        stateless::mark_complete(result);
        return json::to_string(json::Value(std::move(result)));
    }();
    return without_handshake;
}

std::string_view discover_json() {
    static const std::string discover = [] {
        json::Object result = stateless::discover_result();
        stateless::mark_complete(result);
        return json::to_string(json::Value(std::move(result)));
    }();
    return discover;
}

std::string_view stateless_meta_json() {
    static const std::string meta = json::to_string(json::Value(stateless::result_meta()));
    return meta;
}

}  // namespace tessivo::mcp
