#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon {

void calculator_reply(std::size_t tool_index, const Request& request, Reply& reply) {
    const Tool& tool = tool_catalogue[tool_index];
    const Results results = tool.compute(Inputs(request, tool_index));
    if (!results.error.empty()) return error_reply(results.error, reply);
    // The outputs are in key order (checked with the table), so the reply is too.
    const Result* result = results.values.data();
    for (const ToolOutput& output : tool.outputs) {
        switch (output.format) {
            case Format::Num: reply.add_num(output.name, result++->number); break;
            case Format::Money: reply.add_money(output.name, result++->number); break;
            case Format::Pct: reply.add_pct(output.name, result++->number); break;
            case Format::Eng: reply.add_eng(output.name, result++->number, output.unit); break;
            case Format::Text: reply.add(output.name, result++->text); break;
            case Format::ToolName: reply.add(output.name, tool.name); break;
        }
    }
}

}  // namespace tessivo::daemon
