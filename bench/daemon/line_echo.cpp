// The I/O limit for the daemon benchmarks: answers every input line with one
// fixed line (the first argument, or {"tool":"echo"}), reading and writing in
// large chunks, and writes its replies out before every read that may block,
// as the daemon does.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kWriteThreshold = 64 * 1024;

void write_all(int fd, std::string& out) {
    std::string_view data = out;
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    out.clear();
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::string reply = argc > 1 ? argv[1] : "{\"tool\":\"echo\"}";
    reply.push_back('\n');

    std::vector<char> in(kReadChunk);
    std::string out;
    out.reserve(kWriteThreshold + kReadChunk);
    bool open_line = false;  // bytes seen since the last line feed
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, in.data(), in.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const char* p = in.data();
        const char* end = p + n;
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            out += reply;
            if (out.size() >= kWriteThreshold) write_all(STDOUT_FILENO, out);
            p = static_cast<const char*>(found) + 1;
        }
        open_line = p != end;
        write_all(STDOUT_FILENO, out);
    }
    if (open_line) out += reply;  // a last line without a line feed
    write_all(STDOUT_FILENO, out);
    return 0;
}
