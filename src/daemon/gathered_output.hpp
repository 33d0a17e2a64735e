#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessivo::daemon {

// Reply lines not yet sent, as text with long constant bytes placed between
// it by reference: a reply that is mostly bytes kept for the whole run (a
// list written once) costs its few bytes of its own, not a copy of the rest.
// The loop writes the pieces out with one gathered write.
class GatheredOutput {
public:
    // Bytes of storage that lives as long as the server, placed at `at` in the text.
    struct Kept {
        std::size_t at;
        std::string_view bytes;
    };
    // The most kept pieces held before the loop writes them out, so that one
    // gathered write takes them all (the system takes at least 1024 pieces).
    static constexpr std::size_t kMaxKept = 64;

    std::string text;

    // Places `bytes` at the end of the text so far.
    void keep(std::string_view bytes) { kept_.push_back({text.size(), bytes}); }
    const std::vector<Kept>& kept() const { return kept_; }
    bool kept_full() const { return kept_.size() >= kMaxKept; }

    // The text's measures: kept bytes take no room here.
    std::size_t size() const { return text.size(); }
    std::size_t capacity() const { return text.capacity(); }
    bool empty() const { return text.empty() && kept_.empty(); }
    void reserve(std::size_t n) {
        text.reserve(n);
        kept_.reserve(kMaxKept);
    }
    void clear() {
        text.clear();
        kept_.clear();
    }
    // Back to the first `size` bytes of text and the pieces placed within them.
    void cut(std::size_t size) {
        text.resize(size);
        while (!kept_.empty() && kept_.back().at > size) kept_.pop_back();
    }

private:
    std::vector<Kept> kept_;
};

}  // namespace tessivo::daemon
