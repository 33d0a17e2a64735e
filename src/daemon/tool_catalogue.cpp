#include <string>

#include "daemon/catalogue.hpp"
#include "daemon/json/writer.hpp"
#include "daemon/reply.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon::tools {

void list(const Request&, Reply& reply) {
    // The catalogue is constant, so the array is written once.
    static const std::string names = [] {
        std::string array = "[";
        for (const ToolEntry& entry : tool_catalogue) {
            if (array.size() > 1) array += ',';
            json::write_string(entry.name, array);
        }
        return array + "]";
    }();
    reply.add_written("tools", names);
}

void help(const Request& request, Reply& reply) {
    const std::string_view* requested = request.text("name");
    const std::string_view name = requested != nullptr ? *requested : std::string_view();
    const ToolEntry* entry = find_tool(name);
    if (entry == nullptr) {
        unknown_tool_reply(name, reply);
        return;
    }
    reply.add("description", entry->description);
    reply.add("name", name);
    reply.open_array("params");
    for (const ToolInput& input : entry->inputs) reply.add_element(input.name);
    reply.close_array();
}

}  // namespace tessivo::daemon::tools
