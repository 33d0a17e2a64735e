#include "daemon/run.hpp"

#include <string>
#include <string_view>
#include <unistd.h>

#include "daemon/block_answerer.hpp"
#include "daemon/line_loop.hpp"
#include "daemon/utf8.hpp"

namespace tessivo::daemon {

namespace {

constexpr std::string_view kBanner[] = {
    "Tessivo daemon v2.1.0 \u2014 stdin/stdout JSON\n",
    "  {\"tool\":\"list\"}           available tools\n",
    "  {\"tool\":\"help\",\"name\":\"ohm\"}  parameter docs\n",
    "  {\"tool\":\"ohm\",...}         run a calculation\n",
};

bool answer_checked_line(LineAnswerer& answerer, std::span<char> line, std::string& out) {
    // A line that is not UTF-8 ends the daemon, as a failed read does.
    if (!is_valid_utf8(std::string_view(line.data(), line.size()))) return false;
    answerer.answer_line(line, out);
    return true;
}

}  // namespace

void run() { run(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO); }

void run(int in_fd, int out_fd, int err_fd) {
    for (std::string_view line : kBanner) write_all(err_fd, line);

    BlockAnswerer answerer(answer_checked_line);
    serve_blocks(in_fd, out_fd, err_fd, [err_fd, &answerer](std::span<char> lines, std::string& out) {
        if (answerer.answer(lines, out)) return true;
        report_stdin_error(err_fd, "stream did not contain valid UTF-8");
        return false;
    });
}

}  // namespace tessivo::daemon
