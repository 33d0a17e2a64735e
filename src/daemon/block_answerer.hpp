#pragma once
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "daemon/dispatch.hpp"

namespace tessivo::daemon {

// Answers one line with the answerer of the thread it runs on, as a
// LineHandler does; returning false stops.
using AnswerLine = bool (*)(LineAnswerer& answerer, std::span<char> line, std::string& out);

// Answers blocks of whole lines as serve_blocks hands them over. A long block
// is split at line feeds and its parts answered on worker threads at once,
// each with an answerer of its own; requests share nothing, and the replies
// are joined in input order, so the bytes are those of answering line after
// line. Short blocks, such as a peer's single request, stay on the calling
// thread. Workers start with the first long block.
class BlockAnswerer {
public:
    // `threads` counts the calling thread; 1 keeps everything on it.
    explicit BlockAnswerer(AnswerLine answer, unsigned threads = default_threads());
    ~BlockAnswerer();
    BlockAnswerer(const BlockAnswerer&) = delete;
    BlockAnswerer& operator=(const BlockAnswerer&) = delete;

    // Appends the replies to `lines`. Returns false when a line asked to
    // stop; then no reply after that line's is appended.
    bool answer(std::span<char> lines, std::string& out);

    // A few threads, fewer on a small machine.
    static unsigned default_threads();

    // Parts are at least this long, so a block shorter than two stays on the
    // calling thread.
    static constexpr std::size_t kMinPartBytes = 8 * 1024;

private:
    struct Worker;
    void start_workers();

    AnswerLine answer_;
    LineAnswerer answerer_;
    unsigned threads_;
    bool tried_workers_ = false;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace tessivo::daemon
