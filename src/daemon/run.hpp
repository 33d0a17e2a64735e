#pragma once

namespace tessivo::daemon {

// Serves JSON-lines requests from standard input until it ends or fails.
void run();

// The same loop on given descriptors, so tests and benchmarks can drive it.
void run(int in_fd, int out_fd, int err_fd);

}  // namespace tessivo::daemon
