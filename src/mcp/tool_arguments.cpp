#include "mcp/tool_arguments.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "daemon/catalogue.hpp"
#include "daemon/request_members.hpp"
#include "json/writer.hpp"

namespace tessivo::mcp {

namespace {

using Kind = daemon::RequestMember::Kind;

std::size_t index_of(const daemon::Tool& tool) { return static_cast<std::size_t>(&tool - daemon::tool_catalogue.data()); }

// The request's member for input i of the tool, found by its place rather than its name.
const daemon::RequestMember& input_member(const daemon::Tool& tool, std::size_t i, const daemon::Request& arguments) {
    return arguments.member_at(daemon::kInputMembers[index_of(tool)][i]);
}

// Why the member cannot be that input, or null when it can.
const char* problem(const daemon::ToolInput& input, const daemon::RequestMember& member) {
    if (input.kind == daemon::ToolInput::Kind::Text) return member.kind == Kind::Text ? nullptr : "must be a string";
    if (member.kind != Kind::Number) return "must be a number";
    // Only a literal beyond the range of a double reads as infinite.
    if (std::isinf(member.number)) return "must be a number of magnitude at most 1.7976931348623157e308";
    return nullptr;
}

// The name as a JSON string, into room made first: appended through the
// JSON writer, a refusal's few names cost as much as the rest of the call.
void append_quoted(std::string_view name, std::string& text) {
    const std::size_t start = text.size();
    text.resize(start + name.size() * json::kMaxEscapeBytes + 2);
    char* p = text.data() + start;
    *p++ = '"';
    p = json::write_string_content(p, name);
    *p++ = '"';
    text.resize(static_cast<std::size_t>(p - text.data()));
}

void quoted_list(const auto& names, std::string& text) {
    bool first = true;
    for (std::string_view name : names) {
        if (!first) text += ", ";
        first = false;
        append_quoted(name, text);
    }
}

// The members given that the tool does not take, in byte order as the
// server writes keys, each once.
std::string unknown_members(const daemon::Tool& tool, const MessageFields& message) {
    const auto inputs = std::span(daemon::kInputMembers[index_of(tool)]).first(tool.inputs.size());
    std::vector<std::string_view> names;
    for (std::size_t m = 0; m < daemon::kMemberCount; ++m) {
        const bool taken = std::find(inputs.begin(), inputs.end(), m) != inputs.end();
        if (!taken && message.argument_members.member_at(m).kind != Kind::Absent) {
            names.push_back(daemon::kMemberNames[m]);
        }
    }
    for (std::string_view name : message.argument_keys.unread_names()) names.push_back(name);
    if (names.empty()) return {};
    std::sort(names.begin(), names.end());

    const std::size_t more = message.argument_keys.more_unread();
    std::string text = names.size() + more == 1 ? "unknown argument " : "unknown arguments ";
    quoted_list(names, text);
    if (more != 0) text += " and " + std::to_string(more) + " more";
    text += " (";
    text += tool.name;
    text += " takes ";
    std::vector<std::string_view> taken;
    for (const daemon::ToolInput& input : tool.inputs) taken.push_back(input.name);
    quoted_list(taken, text);
    text += ')';
    return text;
}

}  // namespace

bool arguments_fit(const daemon::Tool& tool, const MessageFields& message) {
    const daemon::Request& arguments = message.argument_members;
    std::size_t inputs_given = 0;
    for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
        const daemon::RequestMember& member = input_member(tool, i, arguments);
        if (member.kind == Kind::Absent) continue;
        ++inputs_given;
        if (problem(tool.inputs[i], member) != nullptr) return false;
    }
    // Every member kept an input, and none that no tool reads.
    return message.argument_keys.all_read() && message.argument_keys.kept_count() == inputs_given;
}

std::string argument_problems(const daemon::Tool& tool, const MessageFields& message) {
    std::string text = unknown_members(tool, message);
    for (std::size_t i = 0; i < tool.inputs.size(); ++i) {
        const daemon::RequestMember& member = input_member(tool, i, message.argument_members);
        const char* why = member.kind == Kind::Absent ? nullptr : problem(tool.inputs[i], member);
        if (why == nullptr) continue;
        if (!text.empty()) text += "; ";
        text += tool.inputs[i].name;
        text += ' ';
        text += why;
    }
    if (!text.empty()) text.insert(0, "Invalid arguments: ");
    return text;
}

std::string choice_refusal(const daemon::Tool& tool, const daemon::Request& arguments) {
    for (const daemon::ToolInput& input : tool.inputs) {
        if (input.choice == nullptr) continue;
        const daemon::RequestMember& member = arguments.member(input.name);
        if (member.kind != Kind::Text || input.choice->find(member.text)) continue;
        // "Unknown model "...": use one of ..." for the model of token_cost.
        std::string text = "Unknown ";
        text += input.name;
        text += ' ';
        append_quoted(member.text, text);
        text += ": use one of ";
        quoted_list(input.choice->names, text);
        return text += " (any letter case)";
    }
    return {};
}

}  // namespace tessivo::mcp
