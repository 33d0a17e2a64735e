#include "mcp/server.hpp"

#include <csignal>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

#include "calc/unicode_space.hpp"
#include "daemon/line_loop.hpp"
#include "daemon/utf8.hpp"
#include "mcp/jsonrpc.hpp"
#include "mcp/session.hpp"
#include "mcp/write_error.hpp"
#include "version.hpp"

namespace tessivo::mcp {

namespace {

constexpr std::string_view kBanner = "Tessivo MCP server v" TESSIVO_VERSION " \u2014 JSON-RPC 2.0 on stdin/stdout\n";

// Unlike the daemon, a line that is not UTF-8 is one bad message, not the end.
void answer_line(Session& session, std::span<char> line, bool ascii, daemon::GatheredOutput& out) {
    const std::string_view whole(line.data(), line.size());
    if (!ascii && !daemon::is_valid_utf8(whole)) {
        jsonrpc::write_error({}, {jsonrpc::kParseError, "Parse error: the line is not valid UTF-8"}, out.text);
        out.text.push_back('\n');
        return;
    }
    const std::string_view text = trim_unicode_space(whole);
    if (text.empty()) return;
    session.answer(line.subspan(static_cast<std::size_t>(text.data() - line.data()), text.size()), out);
}

// Messages one after another on this thread, for one client.
class McpServer final : public daemon::LineServer<daemon::GatheredOutput> {
public:
    explicit McpServer(int err_fd) : err_fd_(err_fd) {}

    bool answer(std::span<char> line, bool ascii, daemon::GatheredOutput& out) override {
        answer_line(session_, line, ascii, out);
        return true;
    }
    // Error responses to messages whose id was never read, as constant
    // lines: they take no memory but the room the loop keeps for them.
    void answer_too_long(daemon::GatheredOutput& out) override {
        static_assert(daemon::kMaxLineBytes == 67108864, "the message names the limit");
        out.text.append(R"({"error":{"code":-32600,"message":"Invalid Request: message too long: the limit is 67108864 )"
                   R"(bytes"},"jsonrpc":"2.0"})"
                   "\n");
    }
    // The request's own id when it was read, so that its client learns at
    // once which request failed.
    void answer_out_of_memory(daemon::GatheredOutput& gathered) override {
        std::string& out = gathered.text;
        static constexpr std::string_view kHead =
            R"({"error":{"code":-32603,"message":"Internal error: out of memory while serving this message"},)";
        static constexpr std::string_view kTail = "\"jsonrpc\":\"2.0\"}\n";
        static_assert(kHead.size() + 6 + KeptId::kMaxBytes + kTail.size() <= daemon::kShortReply,
                      "the response fits the room the loop keeps");
        const KeptId id = session_.take_answering();
        out.append(kHead);
        if (!id.empty()) {
            out.append("\"id\":");
            out.append(id.json());
            out += ',';
        }
        out.append(kTail);
    }

    bool keep_serving_after(const daemon::WriteFailure& failure) override {
        status_ = report_write_error(err_fd_, failure);
        return false;
    }
    int status() const { return status_; }

private:
    int err_fd_;
    int status_ = 0;
    Session session_;
};

}  // namespace

int run() { return run(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO); }

int run(int in_fd, int out_fd, int err_fd) {
    // A write past the file-size limit then only fails, as one to a closed pipe does.
    std::signal(SIGXFSZ, SIG_IGN);
    daemon::write_all(err_fd, kBanner);
    McpServer server(err_fd);
    daemon::serve_lines(in_fd, out_fd, err_fd, server);
    return server.status();
}

}  // namespace tessivo::mcp
