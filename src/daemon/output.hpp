#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tessivo::daemon {

// From this size on, a block is mapped on its own (serve_lines sets the
// allocator so), given back when freed and remapped, not copied, to grow.
inline constexpr std::size_t kHugeBlock = 1024 * 1024;

// A block of bytes held with realloc, which moves a huge block by remapping
// it, not by copying; room is not touched until it is written.
class ByteBlock {
public:
    char* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }
    // To exactly `capacity` bytes, keeping what fits; throws std::bad_alloc
    // when it cannot, and then holds what it held.
    void resize(std::size_t capacity);
    // Down to `capacity` bytes; keeping the larger block, when that fails, is no harm.
    void shrink_to(std::size_t capacity) noexcept;

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, FreeBytes> bytes_;
    std::size_t capacity_ = 0;
};

// The reply lines not yet sent. A writer asks for room at its end, writes
// there in place and commits what it wrote, so a reply is never copied on
// its way out.
class Output {
public:
    Output() = default;

    const char* data() const { return block_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return block_.capacity(); }
    std::string_view view() const { return {block_.data(), size_}; }

    // Room for `n` more bytes, at the end; throws std::bad_alloc when it
    // cannot grow, and then holds what it held.
    char* room(std::size_t n) {
        if (block_.capacity() - size_ < n) grow(n);
        return block_.data() + size_;
    }
    // The end of all the room there is, past what room() asked for.
    char* room_end() { return block_.data() + block_.capacity(); }
    // Takes what was written at the end, up to `end`.
    void commit(char* end) { size_ = static_cast<std::size_t>(end - block_.data()); }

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
        if (capacity > block_.capacity()) block_.resize(capacity);
    }
    // Back to `usual` bytes when it holds no more and has grown past them.
    void shrink(std::size_t usual) {
        if (block_.capacity() > usual && size_ <= usual) block_.shrink_to(usual);
    }

private:
    ByteBlock block_;
    std::size_t size_ = 0;

    // Rare, and kept out of the writers it would otherwise be inlined into.
    [[gnu::noinline, gnu::cold]] void grow(std::size_t n);
};

}  // namespace tessivo::daemon
