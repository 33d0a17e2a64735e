#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "calc/choice.hpp"

// One calculator as the daemon and tessivo-mcp offer it: what `list`, `help`
// and the MCP schemas read. The tool table builds it from the calculator's
// description.
namespace tessivo::daemon {

// One input member of a calculator: a JSON number, or a text naming a row
// of a choice.
struct ToolInput {
    enum class Kind : std::uint8_t { Number, Text };
    std::string_view name;
    Kind kind;
    double number_default;          // for a number
    std::string_view text_default;  // for a text
    std::string_view meaning;
    const ChoiceTable* choice = nullptr;  // for a text: the rows it names
};

// One member of a calculator's success reply. How it is written is the
// calculator's description's to say.
struct ToolOutput {
    std::string_view name;
    std::string_view meaning;
};

// The `tool` member every success reply carries, the one member no result
// gives (the tool table refuses a result of that name).
inline constexpr ToolOutput kToolNameOutput{"tool", "the tool's name"};

struct Tool {
    std::string_view name;
    std::string_view description;
    std::span<const ToolInput> inputs;    // in the order `help` lists them
    std::span<const ToolOutput> outputs;  // the success reply's members in ascending key order
};

}  // namespace tessivo::daemon
