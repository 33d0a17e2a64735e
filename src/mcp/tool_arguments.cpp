#include "mcp/tool_arguments.hpp"

#include <cmath>

namespace tessivo::mcp {

namespace {

using Kind = daemon::RequestMember::Kind;

// Why the member cannot be that input, or null when it can.
const char* problem(const daemon::ToolInput& input, const daemon::RequestMember& member) {
    if (input.kind == daemon::ToolInput::Kind::Text) return member.kind == Kind::Text ? nullptr : "must be a string";
    if (member.kind != Kind::Number) return "must be a number";
    // Only a literal beyond the range of a double reads as infinite.
    if (std::isinf(member.number)) return "must be a number of magnitude at most 1.7976931348623157e308";
    return nullptr;
}

}  // namespace

std::string argument_problems(std::span<const daemon::ToolInput> inputs, const daemon::Request& arguments) {
    std::string text;
    for (const daemon::ToolInput& input : inputs) {
        const daemon::RequestMember& member = arguments.member(input.name);
        const char* why = member.kind == Kind::Absent ? nullptr : problem(input, member);
        if (why == nullptr) continue;
        text += text.empty() ? "Invalid arguments: " : "; ";
        text += input.name;
        text += ' ';
        text += why;
    }
    return text;
}

}  // namespace tessivo::mcp
