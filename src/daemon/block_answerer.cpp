#include "daemon/block_answerer.hpp"

#include <algorithm>
#include <semaphore>
#include <system_error>
#include <thread>

#include "daemon/line_loop.hpp"

namespace tessivo::daemon {

namespace {

// Past a few parts the single thread that reads and writes the pipes is the
// limit, so more would only cost start-up and memory.
constexpr unsigned kMaxThreads = 4;

bool answer_all(AnswerLine answer, LineAnswerer& answerer, std::span<char> lines, std::string& out) {
    return for_each_line(lines, out, [answer, &answerer](std::span<char> line, std::string& reply) {
        return answer(answerer, line, reply);
    });
}

}  // namespace

struct BlockAnswerer::Worker {
    explicit Worker(AnswerLine line_answer) : answer(line_answer) {}

    void run() {
        for (;;) {
            go.acquire();
            if (quit) return;
            out.clear();
            finished = answer_all(answer, answerer, lines, out);
            done.release();
        }
    }

    AnswerLine answer;
    LineAnswerer answerer;
    // The part to answer and its replies; handed over by `go` and back by `done`.
    std::span<char> lines;
    std::string out;
    bool finished = true;  // no line asked to stop
    bool quit = false;
    std::binary_semaphore go{0};
    std::binary_semaphore done{0};
    std::thread thread;
};

BlockAnswerer::BlockAnswerer(AnswerLine answer, unsigned threads) : answer_(answer), threads_(std::max(threads, 1u)) {}

BlockAnswerer::~BlockAnswerer() {
    for (auto& worker : workers_) {
        worker->quit = true;
        worker->go.release();
        worker->thread.join();
    }
}

unsigned BlockAnswerer::default_threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); }

void BlockAnswerer::start_workers() {
    tried_workers_ = true;
    for (unsigned i = 1; i < threads_; ++i) {
        auto worker = std::make_unique<Worker>(answer_);
        try {
            worker->thread = std::thread(&Worker::run, worker.get());
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer parts, same replies
        }
        workers_.push_back(std::move(worker));
    }
}

bool BlockAnswerer::answer(std::span<char> lines, std::string& out) {
    if (lines.size() >= 2 * kMinPartBytes && !tried_workers_) start_workers();
    const std::size_t parts = std::min(workers_.size() + 1, lines.size() / kMinPartBytes);
    if (parts <= 1) return answer_all(answer_, answerer_, lines, out);

    // Each part ends at the first line feed past its even share; the first
    // part is answered here.
    std::span<char> first;
    std::size_t handed_over = 0;
    std::size_t cut = 0;
    for (std::size_t part = 0; part < parts && cut < lines.size(); ++part) {
        std::size_t end = lines.size();
        if (part + 1 < parts) {
            const std::string_view text(lines.data(), lines.size());
            const std::size_t line_feed = text.find('\n', std::max(lines.size() * (part + 1) / parts, cut));
            if (line_feed != std::string_view::npos) end = line_feed + 1;
        }
        const std::span<char> piece = lines.subspan(cut, end - cut);
        cut = end;
        if (part == 0) {
            first = piece;
        } else {
            Worker& worker = *workers_[handed_over++];
            worker.lines = piece;
            worker.go.release();
        }
    }

    bool finished = answer_all(answer_, answerer_, first, out);
    // Every worker must be done before the caller may reuse the block.
    for (std::size_t i = 0; i < handed_over; ++i) {
        Worker& worker = *workers_[i];
        worker.done.acquire();
        if (!finished) continue;
        out += worker.out;
        finished = worker.finished;
    }
    return finished;
}

}  // namespace tessivo::daemon
