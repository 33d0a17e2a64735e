#pragma once
#include <span>
#include <string>
#include <string_view>

#include "mcp/http/server.hpp"

// tessivo-mcp's arguments: none for stdio, or --http and its companions.
namespace tessivo::mcp {

struct CommandLine {
    enum class Action { Stdio, Http, Help, Version, Wrong } action = Action::Stdio;
    http::HttpOptions http;
    std::string wrong;  // for Wrong: what is wrong, as one line without its line feed
};

CommandLine parse_command_line(std::span<const std::string_view> arguments);

extern const std::string_view kHelpText;

}  // namespace tessivo::mcp
