#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "calc/calculators.hpp"
#include "calc/models.hpp"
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
        // A model is named in a request; a name outside the table prices the first row.
        inputs[i] = input.model ? ToolInput{input.name, ToolInput::Kind::Text, 0, kDefaultModelName, input.meaning}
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

// What the reply writer and the request reader rely on, checked here.
namespace catalogue {

// Lower-case letters, digits and underscores: written into replies as they are.
constexpr bool plain_name(std::string_view name) {
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return !name.empty() && name.size() <= 32;
}

constexpr bool well_formed(const Tool& tool) {
    if (!plain_name(tool.name) || tool.inputs.size() > kMaxInputs) return false;
    for (std::size_t i = 0; i < tool.outputs.size(); ++i) {
        if (!plain_name(tool.outputs[i].name)) return false;
        // Strictly ascending: no result is called `tool`, and none twice.
        if (i > 0 && !(tool.outputs[i - 1].name < tool.outputs[i].name)) return false;
    }
    return true;
}

constexpr bool all_well_formed() {
    for (std::size_t i = 0; i < tool_catalogue.size(); ++i) {
        if (!well_formed(tool_catalogue[i])) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (tool_catalogue[j].name == tool_catalogue[i].name) return false;
        }
    }
    return true;
}

static_assert(all_well_formed(),
              "each tool's name is its own, its name and output names are plain, no result is called `tool`, "
              "and it has at most kMaxInputs inputs");

}  // namespace catalogue

}  // namespace tessivo::daemon
