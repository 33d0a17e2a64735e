#include "subprocess.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <fstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessivo::testing {

namespace {

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

[[noreturn]] void exec_child(const std::string& program, const ProcessOptions& options) {
    for (const std::string& name : options.unset_env) ::unsetenv(name.c_str());
    for (const std::string& entry : options.env) {
        auto eq = entry.find('=');
        ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    std::string argv0 = options.argv0.empty() ? program : options.argv0;
    argv.push_back(argv0.data());
    std::vector<std::string> args = options.args;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (options.search_path) {
        ::execvp(program.c_str(), argv.data());
    } else {
        ::execv(program.c_str(), argv.data());
    }
    ::_exit(127);
}

int spawn(const std::string& program, const ProcessOptions& options, Pipe& in, Pipe& out, Pipe& err) {
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (options.stdin_path.empty()) {
            ::dup2(in.read, 0);
        } else {
            const int file = ::open(options.stdin_path.c_str(), O_RDONLY);
            if (file < 0) ::_exit(127);
            ::dup2(file, 0);
        }
        if (options.stdout_path.empty()) {
            ::dup2(out.write, 1);
        } else {
            const int file = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0) ::_exit(127);
            ::dup2(file, 1);
        }
        ::dup2(err.write, 2);
        if (options.nonblocking_stdin) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
        for (const auto& [resource, value] : options.limits) {
            const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
            if (::setrlimit(resource, &limit) != 0) ::_exit(127);
        }
        std::signal(SIGPIPE, SIG_DFL);
        exec_child(program, options);
    }
    return pid;
}

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::string tessivo_binary() {
    const char* path = std::getenv("TESSIVO_BIN");
    if (path == nullptr || *path == '\0') throw std::runtime_error("TESSIVO_BIN is not set");
    return path;
}

ProcessResult run_process(const std::string& program, const ProcessOptions& options) {
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    pid_t pid = spawn(program, options, in, out, err);
    close_fd(in.read);
    close_fd(out.write);
    close_fd(err.write);
    if (options.close_stdout) close_fd(out.read);
    set_nonblocking(in.write);

    ProcessResult result;
    std::size_t written = 0;
    if (options.input.empty() || !options.stdin_path.empty()) close_fd(in.write);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0 || in.write >= 0) {
        pollfd fds[3];
        int count = 0;
        if (in.write >= 0) fds[count++] = {in.write, POLLOUT, 0};
        if (out.read >= 0) fds[count++] = {out.read, POLLIN, 0};
        if (err.read >= 0) fds[count++] = {err.read, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(fds, count, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in.write) {
                ssize_t n = ::write(in.write, options.input.data() + written, options.input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if ((n < 0 && errno != EAGAIN) || written == options.input.size()) close_fd(in.write);
            } else {
                int& fd = fds[i].fd == out.read ? out.read : err.read;
                std::string& sink = fds[i].fd == out.read ? result.out : result.err;
                ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    sink.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    close_fd(fd);
                }
            }
        }
    }
    close_fd(in.write);
    close_fd(out.read);
    close_fd(err.read);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.term_signal = WTERMSIG(status);
    return result;
}

Conversation::Conversation(const std::string& program, const std::vector<std::string>& args, ProcessOptions setup) {
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    setup.args = args;
    pid_ = spawn(program, setup, in, out, err);
    close_fd(in.read);
    close_fd(out.write);
    close_fd(err.write);
    close_fd(err.read);  // the banner is not part of the conversation
    in_ = in.write;
    out_ = out.read;
}

Conversation::~Conversation() {
    if (pid_ > 0) finish();
}

void Conversation::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the daemon failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string Conversation::read_line(bool& ok, int timeout_ms) {
    char buffer[65536];
    // Only the bytes read since the last look can hold the line feed.
    std::size_t searched = 0;
    for (;;) {
        auto nl = pending_.find('\n', searched);
        searched = pending_.size();
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            ok = true;
            return line;
        }
        pollfd waiter{out_, POLLIN, 0};
        int ready = ::poll(&waiter, 1, timeout_ms);
        if (ready <= 0) {
            ok = false;
            return {};
        }
        ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) {
            ok = false;
            return {};
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

long Conversation::status_kib(std::string_view name) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

int Conversation::finish() {
    close_fd(in_);
    char buffer[4096];
    while (out_ >= 0 && ::read(out_, buffer, sizeof buffer) > 0) {
    }
    close_fd(out_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tessivo::testing
