#pragma once
#include <cstddef>
#include <string_view>

#include "calc/calculator.hpp"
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

// What tessivo-mcp learns of a calculator's reply besides its text.
struct ReplyFacts {
    Notes notes;                   // of the results without a defined value; none after an error
    bool unmatched_choice = false;  // a choice was named by a text no row matches, and its first row taken
};

// The same reply, and beside it in `text` the reply's JSON as the content of
// a JSON text (its quotes and backslashes escaped), for a server that sends
// the reply as text too; `text` gets nothing for an error reply. With
// `facts`, also what the reply tells of its results, and no reply at all
// when a model was named that no row matches.
void calculator_reply_and_text(std::size_t tool, const Request& request, Reply& reply, Output& text,
                               ReplyFacts* facts = nullptr);

}  // namespace tessivo::daemon
