#include "daemon/output.hpp"

#include <algorithm>
#include <new>

namespace tessivo::daemon {

void ByteBlock::resize(std::size_t capacity) {
    char* moved = static_cast<char*>(std::realloc(bytes_.get(), capacity));
    if (moved == nullptr) throw std::bad_alloc();
    static_cast<void>(bytes_.release());
    bytes_.reset(moved);
    capacity_ = capacity;
}

void ByteBlock::shrink_to(std::size_t capacity) noexcept {
    try {
        resize(capacity);
    } catch (const std::bad_alloc&) {
        // Keeping the larger block is no harm.
    }
}

void Output::grow(std::size_t n) {
    // Doubling keeps a long reply's growth linear; a first block holds most
    // replies whole.
    constexpr std::size_t kFirstBlock = 4096;
    block_.resize(std::max({2 * block_.capacity(), size_ + n, kFirstBlock}));
}

}  // namespace tessivo::daemon
