#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessivo::testing {

struct ProcessOptions {
    std::vector<std::string> args;  // after argv[0]
    std::string argv0;              // defaults to the program path
    std::string input;              // written to standard input, then closed
    bool close_stdout = false;      // the peer closes its reading end at once
    bool search_path = false;       // run `program` through PATH (execvp)
    std::vector<std::string> env;   // NAME=value entries added to the environment
    std::vector<std::string> unset_env;
    int timeout_seconds = 120;
    std::vector<std::pair<int, long>> limits;  // setrlimit(resource, value) in the child, soft and hard
    bool nonblocking_stdin = false;            // the child's standard input has O_NONBLOCK set
    std::string stdout_path;                   // standard output to this file instead of a pipe
    std::string stdin_path;                    // standard input from this file instead of `input`
};

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_code = -1;    // -1 when it did not exit normally
    int term_signal = 0;   // the signal that ended it, if any
    bool timed_out = false;
};

// Runs a program with its three standard streams on pipes, feeding the input
// and collecting both outputs concurrently so large exchanges cannot deadlock.
ProcessResult run_process(const std::string& program, const ProcessOptions& options);

// The binary under test, from TESSIVO_BIN.
std::string tessivo_binary();

// A running program spoken to one line at a time.
class Conversation {
public:
    // The child's environment, limits and standard input are set up as
    // `setup` says; its args and input are not used.
    Conversation(const std::string& program, const std::vector<std::string>& args, ProcessOptions setup = {});
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    void send(std::string_view bytes);
    // The next line of standard output without its line feed; empty with
    // `ok` false on end of output or after `timeout_ms`.
    std::string read_line(bool& ok, int timeout_ms = 10000);
    // Closes standard input and waits; the exit code.
    int finish();
    // A figure from the kernel's status of the running program, such as
    // "VmHWM" (peak resident memory) or "VmSize", in KiB; -1 if unknown.
    long status_kib(std::string_view name) const;

private:
    int pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_;
};

}  // namespace tessivo::testing
