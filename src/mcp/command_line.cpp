/*
 * Turns the arguments into a CommandLine in one pass from left to right. Help, version and the
 * first error end the pass at once; the check that the companion options come with --http waits
 * until every argument is read, so the options may stand in any order.
 */
#include "mcp/command_line.hpp"

#include "version.hpp"

namespace tessivo::mcp {

const std::string_view kHelpText =
    "Usage: tessivo-mcp [--http [HOST:]PORT [--allow-host NAME]... [--allow-origin ORIGIN]...]\n"
    "The Tessivo calculators as a Model Context Protocol server.\n"
    "\n"
    "With no arguments it serves one client over standard input and output.\n"
    "  --http [HOST:]PORT     serve Streamable HTTP at http://HOST:PORT/mcp instead;\n"
    "                         HOST is 127.0.0.1 unless given, port 0 takes a free one\n"
    "  --allow-host NAME      also answer requests whose Host header names NAME\n"
    "  --allow-origin ORIGIN  also answer requests from web pages of ORIGIN,\n"
    "                         such as https://app.example.com\n"
    "  -h, --help             show this text\n"
    "  -v, --version          show the version\n";

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
    CommandLine line;
    // Returns a copy of the line so far, options read before the error included, so action decides
    // whether http means anything.
    const auto wrong = [&](std::string why) {
        line.action = CommandLine::Action::Wrong;
        line.wrong = std::move(why);
        return line;
    };
    bool http = false;
    bool companions = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The first to be reached wins: --help before an unknown argument shows the help, after
        // one it is an error.
        if (argument == "-h" || argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "-v" || argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        const bool takes_value = argument == "--http" || argument == "--allow-host" || argument == "--allow-origin";
        if (!takes_value) return wrong("unknown argument: " + std::string(argument));
        if (i + 1 == arguments.size()) return wrong(std::string(argument) + " needs a value");
        // The next argument is taken whatever it looks like: in --allow-host --help the name is
        // "--help".
        const std::string_view value = arguments[++i];
        if (argument == "--http") {
            const auto address = http::parse_listen_address(value);
            if (!address) return wrong("--http takes [HOST:]PORT, such as 8765 or 127.0.0.1:8765, not " + std::string(value));
            // A repeated --http replaces the address, while the allow options add up.
            line.http.address = *address;
            http = true;
        } else {
            (argument == "--allow-host" ? line.http.allow_hosts : line.http.allow_origins).emplace_back(value);
            companions = true;
        }
    }
    if (companions && !http) return wrong("--allow-host and --allow-origin need --http");
    line.action = http ? CommandLine::Action::Http : CommandLine::Action::Stdio;
    return line;
}

}  // namespace tessivo::mcp
