#include <csignal>

#include "mcp/server.hpp"

int main() {
    // A client that closes its end only makes writes fail.
    std::signal(SIGPIPE, SIG_IGN);
    tessivo::mcp::run();
    return 0;
}
