#include "daemon/line_loop.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <new>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include "daemon/utf8.hpp"

namespace tessivo::daemon {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// What the buffers hold between lines; after a huge line they shrink back.
constexpr std::size_t kUsualInput = 4 * kReadChunk;
constexpr std::size_t kUsualOutput = 256 * 1024;

// The unanswered tail of the input: at most one unfinished line and a chunk.
class InputBuffer {
public:
    InputBuffer() { block_.resize(kUsualInput); }

    char* data() { return block_.data(); }
    std::size_t size() const { return size_; }

    // Drops the first `n` bytes.
    void consume(std::size_t n) {
        if (n == 0) return;
        std::memmove(block_.data(), block_.data() + n, size_ - n);
        size_ -= n;
    }
    void clear() { size_ = 0; }

    // Room for `n` more bytes at the end; throws std::bad_alloc when it
    // cannot grow, and then holds what it held.
    char* reserve_tail(std::size_t n) {
        const std::size_t capacity = block_.capacity();
        if (capacity - size_ < n) block_.resize(std::max(std::min(2 * capacity, kLargest), size_ + n));
        return block_.data() + size_;
    }
    void commit(std::size_t n) { size_ += n; }

    // Back to the usual size once the huge line that grew it is gone.
    void shrink() {
        if (block_.capacity() > kUsualInput && size_ <= kUsualInput / 2) block_.shrink_to(kUsualInput);
    }

private:
    // A line at the limit and the chunk that ends it.
    static constexpr std::size_t kLargest = kMaxLineBytes + 2 * kReadChunk;
    ByteBlock block_;
    std::size_t size_ = 0;
};

// Waits for standard input that a parent left non-blocking.
void wait_for_input(int fd) {
    pollfd waiter{fd, POLLIN, 0};
    ::poll(&waiter, 1, -1);
}

// The loop's use of its output, of any kind.
bool write_out(int fd, const std::string& out, WriteFailure* failure) { return write_all(fd, out, failure); }
bool write_out(int fd, const Output& out, WriteFailure* failure) { return write_all(fd, out.view(), failure); }
bool write_out(int fd, const GatheredOutput& out, WriteFailure* failure) { return write_all(fd, out, failure); }
void cut(std::string& out, std::size_t size) { out.resize(size); }
void cut(Output& out, std::size_t size) { out.cut(size); }
void cut(GatheredOutput& out, std::size_t size) { out.cut(size); }
// Whether the replies held should go out before the next is added.
bool is_full(const std::string& out) { return out.size() > kUsualOutput; }
bool is_full(const Output& out) { return out.size() > kUsualOutput; }
bool is_full(const GatheredOutput& out) { return out.size() > kUsualOutput || out.kept_full(); }
// Back to the usual size, after a huge reply has gone out.
void shrink(std::string& out) {
    try {
        std::string usual;
        usual.reserve(kUsualOutput);
        out.swap(usual);
    } catch (const std::bad_alloc&) {
        // Keeping the larger buffer is no harm.
    }
}
void shrink(Output& out) { out.shrink(kUsualOutput); }
void shrink(GatheredOutput& out) { shrink(out.text); }

template <class Out>
class Loop {
public:
    Loop(int in_fd, int out_fd, int err_fd, LineServer<Out>& server)
        : in_fd_(in_fd), out_fd_(out_fd), err_fd_(err_fd), server_(server) {
        out_.reserve(kUsualOutput);
    }

    void run() {
        for (;;) {
            // A peer waiting for its reply must get it before we block on input.
            if (!flush()) return;
            in_.shrink();
            char* tail = reserve_tail();
            const ssize_t n = ::read(in_fd_, tail, kReadChunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    wait_for_input(in_fd_);
                    continue;
                }
                report_stdin_error(err_fd_, std::strerror(errno));
                return;
            }
            if (n == 0) {
                // A last line without a line feed is still a line.
                if (!skipping_ && in_.size() != 0) answer(std::span<char>(in_.data(), in_.size()), false);
                flush();
                return;
            }
            if (!take(tail, static_cast<std::size_t>(n))) {
                flush();
                return;
            }
        }
    }

private:
    const int in_fd_, out_fd_, err_fd_;
    LineServer<Out>& server_;
    InputBuffer in_;
    Out out_;
    bool skipping_ = false;  // the bytes up to the next line feed are dropped as they come
    bool stopped_ = false;   // a write failed and the server asked to stop

    // False once a write failed and the server asked to stop: nothing is written after that.
    bool flush() {
        if (stopped_) out_.clear();
        if (out_.empty()) return !stopped_;
        // A failed write loses these replies.
        WriteFailure failure;
        const bool written = write_out(out_fd_, out_, &failure);
        out_.clear();
        if (out_.capacity() >= kHugeBlock) shrink(out_);
        stopped_ = !written && !server_.keep_serving_after(failure);
        return !stopped_;
    }

    char* reserve_tail() {
        try {
            return in_.reserve_tail(kReadChunk);
        } catch (const std::bad_alloc&) {
            // The line being read does not fit: it is answered now and skipped;
            // the usual room is left.
            give_up_line(&LineServer<Out>::answer_out_of_memory);
            return in_.reserve_tail(kReadChunk);
        }
    }

    // Answers the unfinished line at once and drops it, and the rest of it as it comes.
    void give_up_line(void (LineServer<Out>::*reply)(Out&)) {
        make_room();
        (server_.*reply)(out_);
        in_.clear();
        skipping_ = true;
    }

    void make_room() {
        if (out_.capacity() - out_.size() < kShortReply) flush();
    }

    // Answers the whole lines that `fresh`, the bytes just read, completes.
    // False when the server asks to stop.
    bool take(char* fresh, std::size_t n) {
        in_.commit(n);
        if (skipping_) {
            // While skipping, the buffer holds nothing but the fresh bytes.
            const void* line_feed = std::memchr(fresh, '\n', n);
            if (line_feed == nullptr) {
                in_.clear();
                return true;
            }
            skipping_ = false;
            in_.consume(static_cast<std::size_t>(static_cast<const char*>(line_feed) - in_.data()) + 1);
            fresh = in_.data();
            n = in_.size();
        }
        // Only the fresh bytes can hold the line feed that ends the last whole line.
        if (const void* last = ::memrchr(fresh, '\n', n)) {
            const std::size_t whole = static_cast<std::size_t>(static_cast<const char*>(last) - in_.data()) + 1;
            if (!answer_lines(std::span<char>(in_.data(), whole))) return false;
            in_.consume(whole);
        }
        if (in_.size() > kMaxLineBytes) give_up_line(&LineServer<Out>::answer_too_long);
        return true;
    }

    // Each ending in a line feed. The chunk that ends a line may take it past the limit.
    bool answer_lines(std::span<char> lines) {
        // One look at all of them for a byte above 0x7F spares each line its own.
        const bool ascii = is_ascii(std::string_view(lines.data(), lines.size()));
        while (!lines.empty()) {
            // The lines end in a line feed, so the search needs no bound.
            const auto* line_feed = static_cast<const char*>(::rawmemchr(lines.data(), '\n'));
            const auto end = static_cast<std::size_t>(line_feed - lines.data());
            std::span<char> line = lines.first(end);
            lines = lines.subspan(end + 1);
            if (line.size() > kMaxLineBytes) {
                make_room();
                server_.answer_too_long(out_);
                continue;
            }
            if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
            if (!answer(line, ascii)) return false;
            // A huge reply goes out before the next is added: appending would
            // copy it into a block twice its size.
            if (is_full(out_) && !flush()) return false;
        }
        return true;
    }

    bool answer(std::span<char> line, bool ascii) {
        const std::size_t mark = out_.size();
        try {
            return server_.answer(line, ascii, out_);
        } catch (const std::bad_alloc&) {
            cut(out_, mark);  // drops a reply cut short
            make_room();
            server_.answer_out_of_memory(out_);
            return true;
        }
    }
};

}  // namespace

bool write_all(int fd, std::string_view data, WriteFailure* failure) {
    const std::size_t size = data.size();
    const auto failed = [&](int error) {
        if (failure != nullptr) *failure = {error, size - data.size()};
        return false;
    };
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiter{fd, POLLOUT, 0};
            if (::poll(&waiter, 1, -1) < 0 && errno != EINTR) return failed(errno);
        } else {
            // A write that took nothing without an error would never end.
            return failed(n == 0 ? EIO : errno);
        }
    }
    return true;
}

bool write_all(int fd, const GatheredOutput& out, WriteFailure* failure) {
    // The text around each kept piece, and the pieces: at most one more of
    // the text than there are pieces.
    iovec pieces[2 * GatheredOutput::kMaxKept + 1];
    std::size_t count = 0;
    std::size_t from = 0;
    const auto add = [&](const char* data, std::size_t size) {
        if (size == 0) return;
        pieces[count++] = {const_cast<char*>(data), size};
    };
    for (const GatheredOutput::Kept& kept : out.kept()) {
        add(out.text.data() + from, kept.at - from);
        add(kept.bytes.data(), kept.bytes.size());
        from = kept.at;
    }
    add(out.text.data() + from, out.text.size() - from);

    std::size_t written = 0;
    iovec* next = pieces;
    iovec* const end = pieces + count;
    while (next != end) {
        ssize_t n = ::writev(fd, next, static_cast<int>(end - next));
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            // Past the pieces that went out whole, into the one cut short.
            auto left = static_cast<std::size_t>(n);
            while (next != end && left >= next->iov_len) left -= (next++)->iov_len;
            if (next != end) {
                next->iov_base = static_cast<char*>(next->iov_base) + left;
                next->iov_len -= left;
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiter{fd, POLLOUT, 0};
            if (::poll(&waiter, 1, -1) < 0 && errno != EINTR) {
                if (failure != nullptr) *failure = {errno, written};
                return false;
            }
        } else {
            // A write that took nothing without an error would never end.
            if (failure != nullptr) *failure = {n == 0 ? EIO : errno, written};
            return false;
        }
    }
    return true;
}

void report_stdin_error(int err_fd, std::string_view description) {
    // Put together on the stack: the loop must end even when memory is gone.
    char message[256];
    // The head, the line feed and snprintf's closing NUL all take their room.
    constexpr int kRoom = sizeof message - sizeof "stdin error: \n";
    const int length = static_cast<int>(std::min<std::size_t>(description.size(), kRoom));
    const int written = std::snprintf(message, sizeof message, "stdin error: %.*s\n", length, description.data());
    if (written > 0) write_all(err_fd, std::string_view(message, static_cast<std::size_t>(written)));
}

namespace {

template <class Out>
void serve(int in_fd, int out_fd, int err_fd, LineServer<Out>& server) {
    // Blocks for huge lines and replies are mapped on their own, so they go
    // back to the system once freed. Left to itself, the allocator raises
    // this threshold to the largest block freed so far, and then keeps up to
    // twice that in its heap after the next huge line.
    ::mallopt(M_MMAP_THRESHOLD, kHugeBlock);
    Loop<Out>(in_fd, out_fd, err_fd, server).run();
}

}  // namespace

void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<Output>& server) {
    serve(in_fd, out_fd, err_fd, server);
}

void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<std::string>& server) {
    serve(in_fd, out_fd, err_fd, server);
}

void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<GatheredOutput>& server) {
    serve(in_fd, out_fd, err_fd, server);
}

}  // namespace tessivo::daemon
