#include <csignal>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "daemon/line_loop.hpp"
#include "mcp/command_line.hpp"
#include "mcp/http/server.hpp"
#include "mcp/server.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    // A client that closes its end only makes writes fail.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const tessivo::mcp::CommandLine line = tessivo::mcp::parse_command_line(arguments);
        using Action = tessivo::mcp::CommandLine::Action;
        switch (line.action) {
        case Action::Help:
            tessivo::daemon::write_all(STDOUT_FILENO, tessivo::mcp::kHelpText);
            return 0;
        case Action::Version:
            tessivo::daemon::write_all(STDOUT_FILENO, "tessivo-mcp " TESSIVO_VERSION "\n");
            return 0;
        case Action::Wrong:
            // 1 and 2 tell of output failures; 64 is sysexits.h's EX_USAGE.
            tessivo::daemon::write_all(STDERR_FILENO, "tessivo-mcp: " + line.wrong + " (see --help)\n");
            return 64;
        case Action::Http:
            return tessivo::mcp::http::serve_http(line.http, STDERR_FILENO);
        case Action::Stdio:
            return tessivo::mcp::run();
        }
    } catch (const std::bad_alloc&) {
        // Only start-up gets here: once serving, a failed allocation costs one message its response.
        constexpr std::string_view kOutOfMemory = "tessivo-mcp: out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kOutOfMemory.data(), kOutOfMemory.size());
        return 1;
    }
    return 0;
}
