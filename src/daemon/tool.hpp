#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// What describes one calculator tool: everything dispatch, `list`, `help` and
// the MCP schemas need comes from its one entry in the tool table.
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
inline constexpr std::size_t kMaxResults = 4;

// One result: a number for a format, or a text.
struct Result {
    constexpr Result() = default;
    constexpr Result(double value) : number(value) {}
    constexpr Result(std::string_view value) : text(value) {}
    double number = 0;
    std::string_view text;
};

// What a calculator makes of one request: one result for each output but
// `tool`, in the outputs' order; or, when `error` is set, that error instead.
struct Results {
    std::array<Result, kMaxResults> values{};
    std::string_view error{};
};

class Inputs;

struct Tool {
    std::string_view name;
    std::string_view description;
    std::span<const ToolInput> inputs;    // in the order `help` lists them
    std::span<const ToolOutput> outputs;  // the success reply's members in ascending key order
    Results (*compute)(const Inputs& inputs);
};

}  // namespace tessivo::daemon
