#include <csignal>
#include <new>
#include <string_view>
#include <unistd.h>

#include "mcp/server.hpp"

int main() {
    // A client that closes its end only makes writes fail.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return tessivo::mcp::run();
    } catch (const std::bad_alloc&) {
        // Only start-up gets here: once serving, a failed allocation costs one message its response.
        constexpr std::string_view kOutOfMemory = "tessivo-mcp: out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kOutOfMemory.data(), kOutOfMemory.size());
        return 1;
    }
}
