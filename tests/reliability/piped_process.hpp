#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessivo::reliability {

// A program with its three standard streams on pipes, fed in pieces: each
// `exchange` writes its bytes while collecting output, and returns once a
// given number of reply lines has arrived, so the program can be observed
// while it idles between pieces.
class PipedProcess {
public:
    using Clock = std::chrono::steady_clock;

    PipedProcess(const std::string& program, const std::vector<std::string>& args);
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    // Writes `input`, then reads until `lines` more complete lines of standard
    // output have arrived in total; false on a deadline or an early end.
    bool exchange(std::string_view input, std::size_t lines, Clock::time_point deadline);
    // Takes the next complete output line, without its line feed.
    bool next_line(std::string& line);

    // Resident memory of the program in KiB, from /proc; -1 if unreadable.
    long resident_kib() const;

    // Closes standard input, reads everything left and waits: the exit code,
    // or -1 when the program did not exit normally (or missed the deadline).
    int finish(Clock::time_point deadline);

    const std::string& error_output() const { return err_; }

private:
    int pid_ = -1;
    int in_ = -1, out_ = -1, errfd_ = -1;
    std::string out_buffer_;
    std::size_t out_consumed_ = 0;
    std::size_t lines_seen_ = 0;    // complete lines received so far
    std::size_t lines_wanted_ = 0;  // total asked for by the exchanges
    std::string err_;

    // One poll round over the open streams; false on the deadline.
    bool pump(std::string_view& input, Clock::time_point deadline);
    void read_from(int& fd, bool is_out);
};

}  // namespace tessivo::reliability
