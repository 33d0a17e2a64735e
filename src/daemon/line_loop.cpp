#include "daemon/line_loop.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace tessivo::daemon {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Room for the replies to one full read without growing.
constexpr std::size_t kWriteReserve = 256 * 1024;

// A failed write loses those replies; the loop goes on regardless.
void flush(int fd, std::string& out) {
    if (out.empty()) return;
    write_all(fd, out);
    out.clear();
}

// Growable byte buffer holding the unanswered tail of the input.
class InputBuffer {
public:
    char* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // Drops the first `n` bytes.
    void consume(std::size_t n) {
        if (n == 0) return;
        std::memmove(bytes_.get(), bytes_.get() + n, size_ - n);
        size_ -= n;
    }

    // Room for at least `n` more bytes at the end.
    char* reserve_tail(std::size_t n) {
        if (capacity_ - size_ < n) {
            std::size_t wanted = capacity_ == 0 ? n : capacity_ * 2;
            while (wanted - size_ < n) wanted *= 2;
            auto grown = std::make_unique_for_overwrite<char[]>(wanted);
            if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
            bytes_ = std::move(grown);
            capacity_ = wanted;
        }
        return bytes_.get() + size_;
    }
    void commit(std::size_t n) { size_ += n; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiter{fd, POLLOUT, 0};
            if (::poll(&waiter, 1, -1) < 0 && errno != EINTR) return false;
        } else {
            return false;
        }
    }
    return true;
}

void report_stdin_error(int err_fd, std::string_view description) {
    std::string message = "stdin error: ";
    message.append(description).push_back('\n');
    write_all(err_fd, message);
}

void serve_blocks(int in_fd, int out_fd, int err_fd, const BlockHandler& handle) {
    InputBuffer in;
    std::string out;
    out.reserve(kWriteReserve);

    for (;;) {
        // A peer waiting for its reply must get it before we block on input.
        flush(out_fd, out);

        char* tail = in.reserve_tail(kReadChunk);
        ssize_t n = ::read(in_fd, tail, kReadChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            report_stdin_error(err_fd, std::strerror(errno));
            return;
        }
        if (n == 0) {
            // A last line without a line feed is still a line.
            if (in.size() != 0) handle(std::span<char>(in.data(), in.size()), out);
            flush(out_fd, out);
            return;
        }
        in.commit(static_cast<std::size_t>(n));

        // Only the new bytes can hold the line feed that ends the last whole line.
        const void* last = ::memrchr(tail, '\n', static_cast<std::size_t>(n));
        if (last == nullptr) continue;
        const std::size_t whole = static_cast<std::size_t>(static_cast<const char*>(last) - in.data()) + 1;
        if (!handle(std::span<char>(in.data(), whole), out)) {
            flush(out_fd, out);
            return;
        }
        in.consume(whole);
    }
}

void serve_lines(int in_fd, int out_fd, int err_fd, const LineHandler& handle) {
    serve_blocks(in_fd, out_fd, err_fd,
                 [&handle](std::span<char> lines, std::string& out) { return for_each_line(lines, out, handle); });
}

bool for_each_line(std::span<char> lines, std::string& out, const LineHandler& handle) {
    while (!lines.empty()) {
        const void* line_feed = std::memchr(lines.data(), '\n', lines.size());
        const std::size_t end = line_feed ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - lines.data())
                                          : lines.size();
        std::span<char> line = lines.first(end);
        lines = lines.subspan(line_feed ? end + 1 : end);
        if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
        if (!handle(line, out)) return false;
    }
    return true;
}

}  // namespace tessivo::daemon
