#pragma once
#include "daemon/line_loop.hpp"

namespace tessivo::mcp {

// After responses could not be written: says so in one line on `err_fd`,
// "tessivo-mcp: cannot write to standard output: " and the system's
// description, and gives the exit status, 1, or 2 for a short write (part
// of what was to go out did, so a response may be cut). A host needs to
// know, so the server stops, unlike the daemon, which loses the reply and
// goes on. For every transport that writes responses to standard output.
int report_write_error(int err_fd, const daemon::WriteFailure& failure);

}  // namespace tessivo::mcp
