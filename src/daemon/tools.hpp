#pragma once
#include <array>
#include <cstddef>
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

// Every number input of a tool at once, from one pass over the members with
// later ones winning: what num_field gives for each. Which input a member
// names varies from request to request, so each member is compared with every
// input and its slot selected, with no early exit to mispredict.
template <std::size_t N>
std::array<double, N> num_fields(const Request& request, const ToolInput (&inputs)[N]) {
    // Slot N is a sink for the members that name no input.
    double values[N + 1];
    double defaults[N + 1];
    for (std::size_t i = 0; i < N; ++i) values[i] = defaults[i] = inputs[i].number_default;
    defaults[N] = 0;
    for (const RequestMember& member : request.members()) {
        std::size_t slot = N;
        for (std::size_t i = 0; i < N; ++i) slot = same_code(member.code, inputs[i].code) ? i : slot;
        values[slot] = member.kind == RequestMember::Kind::Number ? member.number : defaults[slot];
    }
    std::array<double, N> numbers;
    for (std::size_t i = 0; i < N; ++i) numbers[i] = values[i];
    return numbers;
}

// The member's text when it is a text, else the input's default.
inline std::string_view text_field(const Request& request, const ToolInput& input) {
    const std::string_view* text = request.text(input.name);
    return text != nullptr ? *text : input.text_default;
}

}  // namespace tessivo::daemon
