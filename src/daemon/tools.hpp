#pragma once
#include <cstddef>
#include <string_view>

#include "daemon/reply.hpp"
#include "daemon/request.hpp"

// The replies of the dispatch table's tools; none keeps anything between requests.
namespace tessivo::daemon {

// `list`: the calculators' names, in table order.
void list_reply(Reply& reply);
// `help`: the description and inputs of the calculator named `name`, or the
// unknown-tool error.
void help_reply(std::string_view name, Reply& reply);
// A calculator's reply to a request: its results in key order, or its error.
void calculator_reply(std::size_t tool, const Request& request, Reply& reply);
// The same reply, and beside it in `text` the reply's JSON as the content of
// a JSON text (its quotes and backslashes escaped), for a server that sends
// the reply as text too; `text` gets nothing for an error reply.
void calculator_reply_and_text(std::size_t tool, const Request& request, Reply& reply, Output& text);

}  // namespace tessivo::daemon
