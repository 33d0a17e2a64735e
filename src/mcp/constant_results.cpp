/*
 * Serialises each fixed reply once, on first use, into a function-local static and hands out views
 * of it, which stay valid until the static is destroyed at exit. Later calls only return the view.
 */
#include "mcp/constant_results.hpp"

#include <string>

#include "json/writer.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/stateless.hpp"
#include "mcp/tool_list.hpp"

namespace tessivo::mcp {

std::string_view tools_list_json(std::string_view version) {
    if (!is_stateless_version(version)) {
        // Each static keeps the text of the first version that reaches it, so versions sharing a
        // branch must have equal tool lists.
        if (has_icons(version)) {
            static const std::string with_icons = json::to_string(json::Value(tools_list_result(version)));
            return with_icons;
        }
        static const std::string without_icons = json::to_string(json::Value(tools_list_result(version)));
        return without_icons;
    }
    static const std::string without_handshake = [version] {
        json::Object result = tools_list_result(version);
        // Both marks must go in before to_string, since the kept text is never changed.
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
    // Without the icons, which server/discover and tools/list carry: a tool
    // call would have them cost it four kilobytes.
    static const std::string meta = json::to_string(json::Value(stateless::result_meta(false)));
    return meta;
}

}  // namespace tessivo::mcp
