#pragma once

namespace tessivo::mcp {

// Serves MCP over standard input and output until the input ends or fails.
void run();

// The same on given descriptors.
void run(int in_fd, int out_fd, int err_fd);

}  // namespace tessivo::mcp
