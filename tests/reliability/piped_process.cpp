/*
 * Runs a child program with pipes on its three standard streams and moves bytes both ways without
 * threads. The constructor forks and executes; `exchange` and `finish` loop over `pump`, which
 * polls the open descriptors once and hands readable ones to `read_from`. A descriptor of -1 marks
 * a closed stream, and the loops rely on that to end. Lines are counted on arrival but taken later
 * by `next_line`.
 */
#include "piped_process.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tessivo::reliability {

namespace {

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int milliseconds_left(PipedProcess::Clock::time_point deadline) {
    // The time left is cut to whole milliseconds, so 0.9 ms becomes 0, which `pump` takes as
    // expired. A deadline ten minutes away gives 60000, and the caller's loop polls again.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PipedProcess::Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

PipedProcess::PipedProcess(const std::string& program, const std::vector<std::string>& args) {
    // With SIGPIPE ignored, writing to a program that has exited fails with an error `pump` can
    // see instead of killing this process.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // An ignored signal stays ignored across exec, so the child restores the default before it
        // starts the program.
        std::signal(SIGPIPE, SIG_DFL);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    errfd_ = err[0];
    // Non-blocking ends let `read_from` drain until EAGAIN and let a large write stop part way, so
    // the two processes do not block each other on full pipes.
    for (int fd : {in_, out_, errfd_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

PipedProcess::~PipedProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish(Clock::now() + std::chrono::seconds(10));
    }
}

void PipedProcess::read_from(int& fd, bool is_out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            std::string& sink = is_out ? out_buffer_ : err_;
            const std::size_t old_size = sink.size();
            sink.append(buffer, static_cast<std::size_t>(n));
            if (is_out) lines_seen_ += static_cast<std::size_t>(std::count(sink.begin() + old_size, sink.end(), '\n'));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        close_fd(fd);
        return;
    }
}

bool PipedProcess::pump(std::string_view& input, Clock::time_point deadline) {
    pollfd fds[3];
    int count = 0;
    // Input is polled only while bytes remain: an idle pipe is normally writable and would make
    // `poll` return at once, round after round.
    if (!input.empty() && in_ >= 0) fds[count++] = {in_, POLLOUT, 0};
    if (out_ >= 0) fds[count++] = {out_, POLLIN, 0};
    if (errfd_ >= 0) fds[count++] = {errfd_, POLLIN, 0};
    if (count == 0) return false;
    const int wait = milliseconds_left(deadline);
    if (wait == 0) return false;
    if (::poll(fds, count, wait) < 0 && errno != EINTR) return false;
    for (int i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == in_) {
            ssize_t n = ::write(in_, input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        } else if (fds[i].fd == out_) {
            read_from(out_, true);
        } else {
            read_from(errfd_, false);
        }
    }
    return true;
}

bool PipedProcess::exchange(std::string_view input, std::size_t lines, Clock::time_point deadline) {
    // The target is cumulative: after exchanges for 3 and 2 lines it is 5, and a line that came
    // early counts towards the next exchange.
    lines_wanted_ += lines;
    while (!input.empty() || lines_seen_ < lines_wanted_) {
        if (out_ < 0 && lines_seen_ < lines_wanted_) return false;  // output ended early
        if (!pump(input, deadline)) return false;
    }
    return true;
}

bool PipedProcess::next_line(std::string& line) {
    const std::size_t end = out_buffer_.find('\n', out_consumed_);
    if (end == std::string::npos) return false;
    line.assign(out_buffer_, out_consumed_, end - out_consumed_);
    out_consumed_ = end + 1;
    // Drop what was taken now and then, so a long run keeps no history.
    if (out_consumed_ > (1u << 20)) {
        out_buffer_.erase(0, out_consumed_);
        out_consumed_ = 0;
    }
    return true;
}

long PipedProcess::resident_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

int PipedProcess::finish(Clock::time_point deadline) {
    // Closing input first lets a program that reads to its end finish; the empty view below makes
    // `pump` only read.
    close_fd(in_);
    std::string_view nothing;
    while ((out_ >= 0 || errfd_ >= 0) && pump(nothing, deadline)) {
    }
    if (out_ >= 0 || errfd_ >= 0) ::kill(pid_, SIGKILL);
    close_fd(out_);
    close_fd(errfd_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the id may be reused, so the destructor must not find it here and send a kill.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tessivo::reliability
