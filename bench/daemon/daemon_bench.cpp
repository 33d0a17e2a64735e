// Drives JSON-lines programs through pipes, as a peer would:
//   daemon_bench stream KIND [--count N] [--runs R] -- COMMAND... [--versus COMMAND...]
//     streams N request lines (a writer thread feeds the input while we read),
//     counts the reply lines and prints requests per second, best and median
//     of R runs, each with a fresh process, and the program's CPU time per
//     request;
//   daemon_bench roundtrip KIND [--count N] [--versus-kind KIND] -- COMMAND... [--versus COMMAND...]
//     sends one request and waits for its line, N times; prints p50 and p99.
//     We run on one CPU and the programs on another, the last two we may use;
//   daemon_bench lines KIND [--count N]
//     writes the N request lines of a stream, after the opening of a session
//     for a kind that has one, to standard output, for other tools to feed a
//     program with.
// KIND is "ohm" (varied requests), "mix" (every calculator in turn) or
// "list", or for tessivo-mcp "mcp" (the ohm requests as tools/call in a
// session opened by initialize), "mcp-stateless" (the same with the _meta
// of MCP 2026-07-28), or another kind of bench/daemon/request_mix.hpp. With --versus the two programs take turns, run by run
// for streams and request by request for round trips, so a machine busy with
// other work disturbs both alike; --versus-kind gives the second program
// requests of another kind.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <sched.h>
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

using Command = std::vector<std::string>;

struct Options {
    std::string measure;
    std::string kind;
    std::string versus_kind;  // of the second command; empty for the same
    std::size_t count = 0;
    int runs = 3;
    std::vector<Command> commands;  // the program measured, and the one it is measured against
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
    double cpu_seconds = 0;
    std::size_t replies = 0;
    std::size_t errors = 0;
};

StreamRun stream_once(const Command& command, std::size_t count, const std::string& requests,
                      std::string_view first_request) {
    ChildProcess child(command);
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
    while (counter.lines() < count) {
        ssize_t n = ::read(child.stdout_fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        counter.take(buffer.data(), static_cast<std::size_t>(n));
    }
    const auto stop = Clock::now();
    writer.join();
    child.wait();
    return {std::chrono::duration<double>(stop - start).count(), child.cpu_seconds(), counter.lines(),
            counter.errors()};
}

std::string program_name(const Command& command) {
    const std::string& path = command.front();
    return path.substr(path.find_last_of('/') + 1);
}

int run_stream(const Options& options) {
    // A session's opening line is the untimed first round trip, and what
    // follows it, notifications that get no reply, goes ahead of the requests.
    const std::string opening = session_opening(options.kind);
    const std::string requests = opening.substr(opening.find('\n') + 1) + make_requests(options.kind, options.count);
    const std::string first_line = opening.empty()
                                       ? std::string(split_lines(std::string_view(requests).substr(0, 4096)).front())
                                       : opening.substr(0, opening.find('\n') + 1);
    const std::string_view first = first_line;
    struct Results {
        std::vector<double> rates;
        double best_cpu = 0;
        StreamRun last;
    };
    std::vector<Results> results(options.commands.size());
    for (int run = 0; run < options.runs; ++run) {
        for (std::size_t c = 0; c < options.commands.size(); ++c) {
            StreamRun once = stream_once(options.commands[c], options.count, requests, first);
            if (once.replies != options.count) {
                std::fprintf(stderr, "daemon_bench: %zu replies to %zu requests\n", once.replies, options.count);
                return 1;
            }
            Results& r = results[c];
            r.rates.push_back(static_cast<double>(options.count) / once.seconds);
            r.best_cpu = run == 0 ? once.cpu_seconds : std::min(r.best_cpu, once.cpu_seconds);
            r.last = once;
        }
    }
    // Run by run, the first program's rate over each other's, taken in the same turn.
    std::vector<std::vector<double>> ratios(options.commands.size());
    for (std::size_t c = 1; c < options.commands.size(); ++c) {
        for (int run = 0; run < options.runs; ++run) ratios[c].push_back(results[0].rates[run] / results[c].rates[run]);
        std::sort(ratios[c].begin(), ratios[c].end());
    }
    for (std::size_t c = 0; c < options.commands.size(); ++c) {
        Results& r = results[c];
        std::sort(r.rates.begin(), r.rates.end());
        std::printf("stream kind=%s program=%s requests=%zu replies=%zu error_replies=%zu runs=%d rps_best=%.0f "
                    "rps_median=%.0f cpu_ns_per_request=%.0f pair_ratio_median=%.4f\n",
                    options.kind.c_str(), program_name(options.commands[c]).c_str(), options.count, r.last.replies,
                    r.last.errors, options.runs, r.rates.back(), r.rates[r.rates.size() / 2],
                    1e9 * r.best_cpu / static_cast<double>(options.count),
                    c == 0 ? 1.0 : ratios[c][ratios[c].size() / 2]);
    }
    return 0;
}

// The microseconds of one request and its reply line; negative when it failed.
double round_trip(ChildProcess& child, std::string_view request, std::vector<char>& buffer) {
    const auto start = Clock::now();
    if (!write_all(child.stdin_fd(), request) || !read_one_line(child.stdout_fd(), buffer)) return -1;
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double quantile(std::vector<double>& samples, double q) {
    auto nth = samples.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), nth, samples.end());
    return *nth;
}

// Keeps the calling thread, and the programs it starts, on one CPU.
void pin_to_cpu(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (::sched_setaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot pin to a CPU");
}

// The last two CPUs we may run on: one for us, one for the programs.
std::pair<int, int> two_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot read the CPU set");
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
    if (cpus.size() < 2) throw std::runtime_error("round trips need two CPUs");
    return {cpus[cpus.size() - 1], cpus[cpus.size() - 2]};
}

int run_round_trips(const Options& options) {
    std::vector<std::string> kinds;
    std::vector<std::string> requests;
    std::vector<std::vector<std::string_view>> lines;
    for (std::size_t c = 0; c < options.commands.size(); ++c) {
        kinds.push_back(c > 0 && !options.versus_kind.empty() ? options.versus_kind : options.kind);
        requests.push_back(make_requests(kinds.back(), std::min<std::size_t>(options.count, 4096)));
    }
    for (const std::string& text : requests) lines.push_back(split_lines(text));
    // Where the scheduler happens to wake a process changes a round trip
    // several-fold; fixed CPUs give every program the same path.
    const auto [own_cpu, program_cpu] = two_cpus();
    pin_to_cpu(program_cpu);
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const Command& command : options.commands) children.push_back(std::make_unique<ChildProcess>(command));
    pin_to_cpu(own_cpu);
    std::vector<char> buffer(kReadChunk);
    for (std::size_t c = 0; c < children.size(); ++c) {
        const std::string opening = session_opening(kinds[c]);
        if (!opening.empty() && (!write_all(children[c]->stdin_fd(), opening) ||
                                 !read_one_line(children[c]->stdout_fd(), buffer))) {
            std::fprintf(stderr, "daemon_bench: no reply to the opening of the session\n");
            return 1;
        }
    }
    std::vector<std::vector<double>> micros(children.size());
    for (std::size_t i = 0; i < kWarmUpRoundTrips + options.count; ++i) {
        for (std::size_t c = 0; c < children.size(); ++c) {
            const double took = round_trip(*children[c], lines[c][i % lines[c].size()], buffer);
            if (took < 0) {
                std::fprintf(stderr, "daemon_bench: no reply to round trip %zu\n", i);
                return 1;
            }
            if (i >= kWarmUpRoundTrips) micros[c].push_back(took);
        }
    }
    for (std::size_t c = 0; c < children.size(); ++c) {
        children[c]->wait();
        const double p50 = quantile(micros[c], 0.50);
        const double p99 = quantile(micros[c], 0.99);
        std::printf("roundtrip kind=%s program=%s count=%zu p50_us=%.2f p99_us=%.2f\n", kinds[c].c_str(),
                    program_name(options.commands[c]).c_str(), options.count, p50, p99);
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: daemon_bench stream|roundtrip ohm|mix|list|mcp|mcp-stateless [--count N] [--runs R] "
                 "[--versus-kind KIND] -- COMMAND [ARGS...] [--versus COMMAND [ARGS...]]\n"
                 "       daemon_bench lines ohm|mix|list|mcp|mcp-stateless [--count N]\n");
    return 2;
}

}  // namespace

int run_bench(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 3) return usage();
    Options options;
    options.measure = argv[1];
    options.kind = argv[2];
    int i = 3;
    for (; i < argc && std::string_view(argv[i]) != "--"; i += 2) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--count") {
            options.count = std::stoul(argv[i + 1]);
        } else if (arg == "--runs") {
            options.runs = std::stoi(argv[i + 1]);
        } else if (arg == "--versus-kind") {
            options.versus_kind = argv[i + 1];
        } else {
            return usage();
        }
    }
    for (++i; i < argc; ++i) {
        if (options.commands.empty() || std::string_view(argv[i]) == "--versus") options.commands.emplace_back();
        if (std::string_view(argv[i]) != "--versus") options.commands.back().push_back(argv[i]);
    }
    for (const Command& command : options.commands) {
        if (command.empty()) return usage();
    }
    try {
        if (options.measure == "lines" && options.commands.empty()) {
            return write_all(STDOUT_FILENO, session_opening(options.kind) + make_requests(options.kind, options.count))
                       ? 0
                       : 1;
        }
        if (options.commands.empty() || options.runs < 1) return usage();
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
