#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace tessivo::bench {

// A program started with its standard input and output on pipes held by us and
// its standard error on /dev/null.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int stdin_fd() const { return to_child_; }
    int stdout_fd() const { return from_child_; }

    // Closes our end of its standard input, so it sees the end of input.
    void close_stdin();
    // Closes both pipes and waits; the exit status, or -1 when it did not exit.
    int wait();
    // User and system time the program used, known once it was waited for.
    double cpu_seconds() const { return cpu_seconds_; }

private:
    pid_t pid_ = -1;
    double cpu_seconds_ = 0;
    int to_child_ = -1;
    int from_child_ = -1;
};

}  // namespace tessivo::bench
