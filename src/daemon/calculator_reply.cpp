#include <utility>

#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon {

namespace {

// Where output I of tool T finds its result: outputs but `tool` count.
template <std::size_t T, std::size_t I>
constexpr std::size_t result_index() {
    std::size_t index = 0;
    for (std::size_t i = 0; i < I; ++i) index += tool_catalogue[T].outputs[i].format != Format::ToolName;
    return index;
}

template <std::size_t T, std::size_t I>
void write_output(const Results& results, Reply& reply) {
    constexpr ToolOutput output = tool_catalogue[T].outputs[I];
    const Result& result = results.values[result_index<T, I>()];
    if constexpr (output.format == Format::Num) reply.add_num(output.name, result.number);
    if constexpr (output.format == Format::Money) reply.add_money(output.name, result.number);
    if constexpr (output.format == Format::Pct) reply.add_pct(output.name, result.number);
    if constexpr (output.format == Format::Eng) reply.add_eng(output.name, result.number, output.unit);
    if constexpr (output.format == Format::Text) reply.add(output.name, result.text);
    if constexpr (output.format == Format::ToolName) reply.add_plain(output.name, tool_catalogue[T].name);
}

// Each tool's outputs written in table order, one writer per tool made by the
// compiler from its entry: names, units and formats are constants there, so
// a reply costs what one written by hand costs. Against a loop over the
// outputs with a switch on the format, an ohm request takes a tenth fewer
// instructions and no mispredicted jump.
template <std::size_t T>
void write_outputs(const Results& results, Reply& reply) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (write_output<T, I>(results, reply), ...);
    }(std::make_index_sequence<tool_catalogue[T].outputs.size()>{});
}

using Writer = void (*)(const Results& results, Reply& reply);
constexpr auto kWriters = []<std::size_t... T>(std::index_sequence<T...>) {
    return std::array<Writer, sizeof...(T)>{write_outputs<T>...};
}(std::make_index_sequence<tool_catalogue.size()>{});

}  // namespace

void calculator_reply(std::size_t tool_index, const Request& request, Reply& reply) {
    const Tool& tool = tool_catalogue[tool_index];
    const Results results = tool.compute(Inputs(request, tool_index));
    if (!results.error.empty()) return error_reply(results.error, reply);
    kWriters[tool_index](results, reply);
}

}  // namespace tessivo::daemon
