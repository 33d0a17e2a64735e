#include "daemon/line_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using tessivo::daemon::report_stdin_error;

// What report_stdin_error writes for `description`, read back through a pipe.
std::string reported(const std::string& description) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    report_stdin_error(ends[1], description);
    ::close(ends[1]);
    std::string written;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    return written;
}

// One line however long the description: cut to fit the message's 256
// bytes, never past it, and always ending in its line feed.
TEST(StdinError, IsOneLineEndingInALineFeedWhateverTheDescriptionsLength) {
    const std::string head = "stdin error: ";
    const std::size_t room = 256 - 1 - head.size() - 1;  // less the line feed and the closing NUL
    for (std::size_t length : {std::size_t{0}, std::size_t{35}, room - 1, room, room + 1, std::size_t{1000}}) {
        SCOPED_TRACE(length);
        const std::string description(length, 'd');
        EXPECT_EQ(reported(description), head + description.substr(0, room) + "\n");
    }
}

}  // namespace
