#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tessivo::daemon {

// The reply lines not yet sent. A writer asks for room at its end, writes
// there in place and commits what it wrote, so a reply is never copied on
// its way out. Held with realloc, which moves a huge block by remapping it,
// not by copying; the room asked for is not touched until it is written.
class Output {
public:
    Output() = default;

    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {bytes_.get(), size_}; }

    // Room for `n` more bytes, at the end; throws std::bad_alloc when it
    // cannot grow, and then holds what it held.
    char* room(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        return bytes_.get() + size_;
    }
    // The end of all the room there is, past what room() asked for.
    char* room_end() { return bytes_.get() + capacity_; }
    // Takes what was written at the end, up to `end`.
    void commit(char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }

    void append(std::string_view bytes) {
        char* end = room(bytes.size());
        if (!bytes.empty()) std::memcpy(end, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    void push_back(char c) {
        *room(1) = c;
        ++size_;
    }
    // Drops everything from `size` on.
    void cut(std::size_t size) { size_ = size; }
    void clear() { size_ = 0; }

    void reserve(std::size_t capacity) {
        if (capacity > capacity_) resize(capacity);
    }
    // Back to `usual` bytes when it holds no more and has grown past them;
    // keeping the larger block, when that fails, is no harm.
    void shrink(std::size_t usual);

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, FreeBytes> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;

    void grow(std::size_t n);
    void resize(std::size_t capacity);
};

}  // namespace tessivo::daemon
