// Drives a JSON-lines program through pipes, as a peer would:
//   daemon_bench stream KIND [--count N] [--runs R] -- COMMAND...
//     streams N request lines (a writer thread feeds its input while we read),
//     counts the reply lines and prints the requests per second (median of R
//     runs, each with a fresh process);
//   daemon_bench roundtrip KIND [--count N] -- COMMAND...
//     sends one request and waits for its line, N times; prints p50 and p99.
// KIND is "ohm" (varied requests) or "list".
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child_process.hpp"
#include "request_mix.hpp"

namespace tessivo::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kWarmUpRoundTrips = 1000;

struct Options {
    std::string measure;
    std::string kind;
    std::size_t count = 0;
    int runs = 3;
    std::vector<std::string> command;
};

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until one line feed has arrived; false at the end of its output.
bool read_one_line(int fd, std::vector<char>& buffer) {
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (buffer[static_cast<std::size_t>(n) - 1] == '\n') return true;
    }
}

// The complete request lines of `text`, each with its line feed.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Counts reply lines and those that are error replies: every reply starts
// with {" and only the error reply's first key starts with 'e'.
class ReplyCounter {
public:
    void take(const char* p, std::size_t n) {
        const char* end = p + n;
        if (third_byte_ahead_ > 0) {
            if (static_cast<std::size_t>(third_byte_ahead_) <= n) {
                errors_ += p[third_byte_ahead_ - 1] == 'e';
                third_byte_ahead_ = 0;
            } else {
                third_byte_ahead_ -= static_cast<int>(n);
            }
        }
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            ++lines_;
            p = static_cast<const char*>(found) + 1;
            if (end - p >= 3) {
                errors_ += p[2] == 'e';
            } else {
                third_byte_ahead_ = 3 - static_cast<int>(end - p);
            }
        }
    }
    std::size_t lines() const { return lines_; }
    // Lines that are error replies; the last, unanswered, position is not counted.
    std::size_t errors() const { return errors_; }

private:
    std::size_t lines_ = 0;
    std::size_t errors_ = 0;
    int third_byte_ahead_ = 0;  // position of the next line's third byte in the next chunk, 1-based
};

struct StreamRun {
    double seconds = 0;
    std::size_t replies = 0;
    std::size_t errors = 0;
};

StreamRun stream_once(const Options& options, const std::string& requests, std::string_view first_request) {
    ChildProcess child(options.command);
    std::vector<char> buffer(kReadChunk);
    // One round trip first, so the start-up of the program is not timed.
    if (!write_all(child.stdin_fd(), first_request) || !read_one_line(child.stdout_fd(), buffer)) {
        throw std::runtime_error("no reply to the first request");
    }

    const auto start = Clock::now();
    std::thread writer([&] {
        write_all(child.stdin_fd(), requests);
        child.close_stdin();
    });
    ReplyCounter counter;
    const std::size_t expected = options.count;
    while (counter.lines() < expected) {
        ssize_t n = ::read(child.stdout_fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        counter.take(buffer.data(), static_cast<std::size_t>(n));
    }
    const auto stop = Clock::now();
    writer.join();
    child.wait();
    return {std::chrono::duration<double>(stop - start).count(), counter.lines(), counter.errors()};
}

int run_stream(const Options& options) {
    const std::string requests = make_requests(options.kind, options.count);
    const std::string_view first = split_lines(std::string_view(requests).substr(0, 4096)).front();
    std::vector<double> rates;
    StreamRun last;
    for (int run = 0; run < options.runs; ++run) {
        last = stream_once(options, requests, first);
        if (last.replies != options.count) {
            std::fprintf(stderr, "daemon_bench: %zu replies to %zu requests\n", last.replies, options.count);
            return 1;
        }
        rates.push_back(static_cast<double>(options.count) / last.seconds);
    }
    std::sort(rates.begin(), rates.end());
    std::printf("stream kind=%s requests=%zu replies=%zu error_replies=%zu runs=%d rps_median=%.0f rps_min=%.0f "
                "rps_max=%.0f\n",
                options.kind.c_str(), options.count, last.replies, last.errors, options.runs,
                rates[rates.size() / 2], rates.front(), rates.back());
    return 0;
}

int run_round_trips(const Options& options) {
    const std::string requests = make_requests(options.kind, std::min<std::size_t>(options.count, 4096));
    const std::vector<std::string_view> lines = split_lines(requests);
    ChildProcess child(options.command);
    std::vector<char> buffer(kReadChunk);
    std::vector<double> micros;
    micros.reserve(options.count);
    for (std::size_t i = 0; i < kWarmUpRoundTrips + options.count; ++i) {
        const auto start = Clock::now();
        if (!write_all(child.stdin_fd(), lines[i % lines.size()]) || !read_one_line(child.stdout_fd(), buffer)) {
            std::fprintf(stderr, "daemon_bench: no reply to round trip %zu\n", i);
            return 1;
        }
        const auto stop = Clock::now();
        if (i >= kWarmUpRoundTrips) micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    child.wait();
    auto at = [&](double q) {
        auto nth = micros.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(micros.size() - 1));
        std::nth_element(micros.begin(), nth, micros.end());
        return *nth;
    };
    const double p50 = at(0.50);
    const double p99 = at(0.99);
    std::printf("roundtrip kind=%s count=%zu p50_us=%.2f p99_us=%.2f\n", options.kind.c_str(), options.count, p50,
                p99);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: daemon_bench stream|roundtrip ohm|list [--count N] [--runs R] -- COMMAND [ARGS...]\n");
    return 2;
}

}  // namespace

int run_bench(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    int i = 1;
    if (argc < 3) return usage();
    options.measure = argv[i++];
    options.kind = argv[i++];
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") {
            options.command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc) return usage();
        if (arg == "--count") {
            options.count = std::stoul(argv[++i]);
        } else if (arg == "--runs") {
            options.runs = std::stoi(argv[++i]);
        } else {
            return usage();
        }
    }
    if (options.command.empty() || options.runs < 1) return usage();
    try {
        if (options.measure == "stream") {
            if (options.count == 0) options.count = 1'000'000;
            return run_stream(options);
        }
        if (options.measure == "roundtrip") {
            if (options.count == 0) options.count = 20'000;
            return run_round_trips(options);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "daemon_bench: %s\n", e.what());
        return 1;
    }
    return usage();
}

}  // namespace tessivo::bench

int main(int argc, char** argv) { return tessivo::bench::run_bench(argc, argv); }
