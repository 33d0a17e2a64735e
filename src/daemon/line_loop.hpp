#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tessivo::daemon {

// Handles one input line, given without its line feed and without a carriage
// return just before it, which it may change, and appends any reply bytes to `out`. Returning false
// ends the loop once `out` is written.
using LineHandler = std::function<bool(std::span<char> line, std::string& out)>;

// Handles a run of whole lines, each ending in a line feed but for a last line
// at the end of input, and appends their reply bytes to `out`. Returning false
// ends the loop once `out` is written.
using BlockHandler = std::function<bool(std::span<char> lines, std::string& out)>;

// Reads `in_fd` until the end of input, a read error (reported on `err_fd`) or
// a handler that asks to stop, and hands over the whole lines of each read; a
// last line without a line feed is still a line. Replies are written to
// `out_fd` before every blocking read, so a peer may send one line and wait
// for its answer. Failed writes lose those replies and the loop goes on.
void serve_blocks(int in_fd, int out_fd, int err_fd, const BlockHandler& handle);

// serve_blocks, one line at a time.
void serve_lines(int in_fd, int out_fd, int err_fd, const LineHandler& handle);

// Calls `handle` for each line of `lines` (as a LineHandler gets it) until one
// returns false; returns false then.
bool for_each_line(std::span<char> lines, std::string& out, const LineHandler& handle);

// Writes everything or gives up on the first real error.
bool write_all(int fd, std::string_view data);

// "stdin error: " and the description, as one line on `err_fd`.
void report_stdin_error(int err_fd, std::string_view description);

}  // namespace tessivo::daemon
