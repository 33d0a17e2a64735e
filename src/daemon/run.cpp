#include "daemon/run.hpp"

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <unistd.h>

#include "daemon/dispatch.hpp"
#include "daemon/line_loop.hpp"
#include "daemon/reply.hpp"
#include "daemon/utf8.hpp"
#include "version.hpp"

namespace tessivo::daemon {

namespace {

constexpr std::string_view kBanner[] = {
    "Tessivo daemon v" TESSIVO_VERSION " \u2014 stdin/stdout JSON\n",
    "  {\"tool\":\"list\"}           available tools\n",
    "  {\"tool\":\"help\",\"name\":\"ohm\"}  parameter docs\n",
    "  {\"tool\":\"ohm\",...}         run a calculation\n",
};

// Requests one after another on this thread.
class DaemonServer final : public LineServer<Output> {
public:
    explicit DaemonServer(int err_fd) : err_fd_(err_fd) {}

    bool answer(std::span<char> line, bool ascii, Output& out) override {
        // A line that is not UTF-8 ends the daemon, as a failed read does.
        if (!ascii && !is_valid_utf8(std::string_view(line.data(), line.size()))) {
            report_stdin_error(err_fd_, "stream did not contain valid UTF-8");
            return false;
        }
        answerer_.answer_line(line, out);
        return true;
    }
    void answer_too_long(Output& out) override { error_line(kTooLong, out); }
    void answer_out_of_memory(Output& out) override { error_line(kOutOfMemory, out); }

private:
    static constexpr std::string_view kTooLong = "request line too long: the limit is 67108864 bytes";
    static_assert(kMaxLineBytes == 67108864, "the message names the limit");
    static constexpr std::string_view kOutOfMemory = "out of memory while serving this request";

    int err_fd_;
    LineAnswerer answerer_;

    // Within the kShortReply bytes of room the loop keeps for it.
    static void error_line(std::string_view message, Output& out) {
        static_assert(std::max(kTooLong.size(), kOutOfMemory.size()) + sizeof "{\"error\":\"\"}\n" <= kShortReply);
        Reply reply(out);
        plain_error_reply(message, reply);
        reply.close();
        out.push_back('\n');
    }
};

}  // namespace

void run() { run(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO); }

void run(int in_fd, int out_fd, int err_fd) {
    // A write past the file-size limit then only fails, as one to a closed pipe does.
    std::signal(SIGXFSZ, SIG_IGN);
    for (std::string_view line : kBanner) write_all(err_fd, line);
    DaemonServer server(err_fd);
    serve_lines(in_fd, out_fd, err_fd, server);
}

}  // namespace tessivo::daemon
