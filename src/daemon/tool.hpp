#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One calculator as the daemon and tessivo-mcp offer it: what `list`, `help`
// and the MCP schemas read. The tool table builds it from the calculator's
// description.
namespace tessivo::daemon {

// One input member of a calculator: a JSON number, or a text for a name.
struct ToolInput {
    enum class Kind : std::uint8_t { Number, Text };
    std::string_view name;
    Kind kind;
    double number_default;          // for a number
    std::string_view text_default;  // for a text
    std::string_view meaning;
};

// How a result member is written: with one of the core's formats, as a text
// the calculator gives, or as the tool's own name.
enum class Format : std::uint8_t { Num, Money, Pct, Eng, Text, ToolName };

// One member of a calculator's success reply.
struct ToolOutput {
    std::string_view name;
    Format format;
    std::string_view unit;  // for Eng
    std::string_view meaning;
};

// The `tool` member every success reply carries.
inline constexpr ToolOutput kToolNameOutput{"tool", Format::ToolName, {}, "the tool's name"};

inline constexpr std::size_t kMaxInputs = 4;

struct Tool {
    std::string_view name;
    std::string_view description;
    std::span<const ToolInput> inputs;    // in the order `help` lists them
    std::span<const ToolOutput> outputs;  // the success reply's members in ascending key order
};

}  // namespace tessivo::daemon
