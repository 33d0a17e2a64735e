#pragma once
#include <string_view>

#include "daemon/reply.hpp"
#include "daemon/request.hpp"
#include "daemon/tool_inputs.hpp"

// The handlers of the dispatch table: each reads the parsed request object and
// adds its members to the reply object; none keeps anything between requests.
namespace tessivo::daemon::tools {

void list(const Request& request, Reply& reply);
void help(const Request& request, Reply& reply);
void ohm(const Request& request, Reply& reply);
void margin(const Request& request, Reply& reply);
void roi(const Request& request, Reply& reply);
void token_cost(const Request& request, Reply& reply);
void electricity(const Request& request, Reply& reply);
void break_even(const Request& request, Reply& reply);

}  // namespace tessivo::daemon::tools

namespace tessivo::daemon {

// The member as a double when it is a JSON number; any other type, or no such
// member, gives `fallback`.
double num_field(const Request& request, std::string_view name, double fallback);

// num_field with the input's own name and default.
inline double num_field(const Request& request, const ToolInput& input) {
    return num_field(request, input.name, input.number_default);
}

// The member's text when it is a text, else the input's default.
inline std::string_view text_field(const Request& request, const ToolInput& input) {
    const std::string_view* text = request.text(input.name);
    return text != nullptr ? *text : input.text_default;
}

}  // namespace tessivo::daemon
