#pragma once

namespace tessivo::mcp {

// Serves MCP over standard input and output until the input ends or fails,
// or a response cannot be written; the exit status (0, or as
// report_write_error gives it).
int run();

// The same on given descriptors.
int run(int in_fd, int out_fd, int err_fd);

}  // namespace tessivo::mcp
