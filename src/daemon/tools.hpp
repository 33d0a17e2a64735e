#pragma once
#include <string_view>

#include "daemon/json/value.hpp"
#include "daemon/tool_inputs.hpp"

// The handlers of the dispatch table: each takes the parsed request object and
// returns the reply object; none keeps anything between requests.
namespace tessivo::daemon::tools {

json::Object list(const json::Object& request);
json::Object help(const json::Object& request);
json::Object ohm(const json::Object& request);
json::Object margin(const json::Object& request);
json::Object roi(const json::Object& request);
json::Object token_cost(const json::Object& request);
json::Object electricity(const json::Object& request);
json::Object break_even(const json::Object& request);

}  // namespace tessivo::daemon::tools

namespace tessivo::daemon {

// The member as a double when it is a JSON number; any other type, or no such
// member, gives `fallback`.
double num_field(const json::Object& request, std::string_view name, double fallback);

// num_field with the input's own name and default.
inline double num_field(const json::Object& request, const ToolInput& input) {
    return num_field(request, input.name, input.number_default);
}

}  // namespace tessivo::daemon
