#include "mcp/write_error.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace tessivo::mcp {

int report_write_error(int err_fd, const daemon::WriteFailure& failure) {
    // Put together on the stack: it must be said even when memory is gone.
    char line[256];
    const int length = std::snprintf(line, sizeof line, "tessivo-mcp: cannot write to standard output: %s\n",
                                     std::strerror(failure.error));
    if (length > 0) daemon::write_all(err_fd, std::string_view(line, std::min<std::size_t>(length, sizeof line - 1)));
    return failure.written > 0 ? 2 : 1;
}

}  // namespace tessivo::mcp
