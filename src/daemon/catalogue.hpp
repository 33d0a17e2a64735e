#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "calc/calculator.hpp"
#include "calc/calculators.hpp"
#include "daemon/tool.hpp"

// The calculator tools, one for each calculator's description, in the order
// `list` names them. Nothing here is written by hand: a new calculator is its
// description in calc.
namespace tessivo::daemon {

namespace catalogue {

// The index the reply order gives the `tool` member, which no result has.
inline constexpr std::size_t kReplyToolMember = static_cast<std::size_t>(-1);

template <std::size_t C>
constexpr std::string_view reply_member_name(std::size_t index) {
    return index == kReplyToolMember ? kToolNameOutput.name : calculator<C>.results[index].name;
}

// The members of calculator C's success reply in ascending key order, each a
// result's index or kReplyToolMember: the order the reply is written in.
template <std::size_t C>
inline constexpr auto kReplyOrder = [] {
    std::array<std::size_t, calculator<C>.results.size() + 1> order{};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) order[i] = i;
    order.back() = kReplyToolMember;
    for (std::size_t i = 1; i < order.size(); ++i) {
        for (std::size_t j = i; j > 0 && reply_member_name<C>(order[j]) < reply_member_name<C>(order[j - 1]); --j) {
            std::swap(order[j], order[j - 1]);
        }
    }
    return order;
}();

template <std::size_t C>
inline constexpr auto kInputs = [] {
    std::array<ToolInput, calculator<C>.inputs.size()> inputs{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& input = calculator<C>.inputs[i];
        // A choice's row is named in a request; one naming none gets the first row.
        const ChoiceTable* choice = input.choice.table;
        inputs[i] = input.choice.present ? ToolInput{input.name, ToolInput::Kind::Text, 0, choice->names[0], input.meaning, choice}
                           : ToolInput{input.name, ToolInput::Kind::Number, input.fallback, {}, input.meaning};
    }
    return inputs;
}();

template <std::size_t C>
inline constexpr auto kOutputs = [] {
    std::array<ToolOutput, kReplyOrder<C>.size()> outputs{};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::size_t index = kReplyOrder<C>[i];
        if (index == kReplyToolMember) {
            outputs[i] = kToolNameOutput;
            continue;
        }
        const auto& result = calculator<C>.results[index];
        outputs[i] = {result.name, result.meaning};
    }
    return outputs;
}();

}  // namespace catalogue

inline constexpr auto tool_catalogue = []<std::size_t... C>(std::index_sequence<C...>) {
    return std::array<Tool, sizeof...(C)>{
        Tool{calculator<C>.name, calculator<C>.description, catalogue::kInputs<C>, catalogue::kOutputs<C>}...};
}(std::make_index_sequence<kCalculatorCount>{});

// The tool named exactly `name`, or nullptr.
const Tool* find_tool(std::string_view name);

// What the reply writer and the request reader rely on, checked here with a
// sentence for each rule, as the descriptions are (calc/calculator_check.hpp).
namespace catalogue {

inline constexpr std::size_t kLongestName = 32;

// Lower-case letters, digits and underscores, at most kLongestName bytes:
// written into replies and MCP schemas as they are, with no escaping.
constexpr bool plain_name(std::string_view name) {
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return !name.empty() && name.size() <= kLongestName;
}

inline constexpr std::string_view kPlain = "is not plain: 1 to 32 lower-case letters, digits and underscores";
static_assert(kLongestName == 32, "kPlain names the limit");

constexpr description_checks::Problem problem_in(const Tool& tool) {
    using description_checks::say;
    if (!plain_name(tool.name)) return say({"tool \"", tool.name, "\": its name ", kPlain});
    for (std::size_t i = 0; i < tool.outputs.size(); ++i) {
        const std::string_view name = tool.outputs[i].name;
        if (!plain_name(name)) return say({tool.name, ": result \"", name, "\" ", kPlain});
        // Strictly ascending: a result called `tool` meets the reply's own member.
        if (i > 0 && !(tool.outputs[i - 1].name < name)) {
            if (name == kToolNameOutput.name || tool.outputs[i - 1].name == kToolNameOutput.name) {
                return say({tool.name, ": a result is named as the reply's own `tool` member"});
            }
            return say({tool.name, ": result \"", name, "\" is not after \"", tool.outputs[i - 1].name,
                        "\" in key order, or is there twice"});
        }
    }
    return {};
}

constexpr description_checks::Problem problem_in_catalogue() {
    for (std::size_t i = 0; i < tool_catalogue.size(); ++i) {
        if (const auto problem = problem_in(tool_catalogue[i]); !problem.none()) return problem;
        for (std::size_t j = 0; j < i; ++j) {
            if (tool_catalogue[j].name == tool_catalogue[i].name) {
                return description_checks::say({tool_catalogue[i].name, ": two calculators have this tool name"});
            }
        }
    }
    return {};
}

// Fails to compile with the catalogue's problem as its template argument.
template <description_checks::Problem problem>
struct ToolTable {
    static_assert(problem.none(), "a tool breaks the rule in the text of ToolTable<Problem{...}> above");
    static constexpr bool holds = true;
};
static_assert(ToolTable<problem_in_catalogue()>::holds);

}  // namespace catalogue

}  // namespace tessivo::daemon
