#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "daemon/gathered_output.hpp"
#include "daemon/output.hpp"

namespace tessivo::daemon {

// The longest request line served, not counting its line feed. A longer line
// gets one error reply and is skipped as it is read, never stored, so what a
// peer sends cannot make the process grow without bound.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024 * 1024;

// Room `out` has for the reply to a line too long or one that memory ran out for.
inline constexpr std::size_t kShortReply = 256;

// How a write that gave up ended: the system's error, and how many of the
// bytes it was given went out before it.
struct WriteFailure {
    int error = 0;
    std::size_t written = 0;
};

// What a JSON-lines server answers. The loop asks it about each line in input
// order, on the calling thread; each answer appends whole reply lines to
// `out`: an Output for a server that writes its replies in place (the
// daemon), a std::string for one that builds them with the JSON writer, a
// GatheredOutput for one that also refers to bytes it keeps (tessivo-mcp).
template <class Out>
class LineServer {
public:
    virtual ~LineServer() = default;
    // The reply to one line, given without its line feed and without a
    // carriage return just before it; the line may be changed. `ascii` says
    // the loop saw no byte above 0x7F in it, so it is UTF-8 as it stands;
    // false says nothing. Returning false ends the loop once `out` is written.
    virtual bool answer(std::span<char> line, bool ascii, Out& out) = 0;
    // The reply to a line longer than kMaxLineBytes.
    virtual void answer_too_long(Out& out) = 0;
    // The reply to a line that memory ran out for, while it was read or
    // answered. Appends a short constant reply, which always fits: `out`
    // has room for kShortReply bytes then, as for answer_too_long.
    virtual void answer_out_of_memory(Out& out) = 0;
    // Told that writing replies failed, which are then lost. Returning false
    // ends the loop; by default it goes on, as the daemon does.
    virtual bool keep_serving_after(const WriteFailure&) { return true; }
};

// Reads `in_fd` until the end of input, a read error (reported on `err_fd`) or
// a server that asks to stop, and hands each line to `server`; a last line
// without a line feed is still a line. Replies are written to `out_fd` before
// every read that may block, so a peer may send one line and wait for its
// answer. A failed write loses those replies, and the loop goes on unless
// the server says otherwise. An allocation that fails while a line is read
// or answered costs that line its reply, never the process.
void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<Output>& server);
void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<std::string>& server);
void serve_lines(int in_fd, int out_fd, int err_fd, LineServer<GatheredOutput>& server);

// Writes everything or gives up on the first real error, which `failure`,
// when given, then describes.
bool write_all(int fd, std::string_view data, WriteFailure* failure = nullptr);
// The same for `out`'s text with its kept bytes in their places, in as few writes as the system allows.
bool write_all(int fd, const GatheredOutput& out, WriteFailure* failure = nullptr);

// "stdin error: " and the description, as one line on `err_fd`.
void report_stdin_error(int err_fd, std::string_view description);

}  // namespace tessivo::daemon
