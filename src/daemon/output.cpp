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
    // A first block holds most replies whole. Below a huge block, doubling
    // keeps a long reply's growth linear. A huge block is mapped on its own
    // and remapped, not copied, as it grows, so it grows a step at a time to
    // what the reply needs: a 64 MiB reply takes 64 MiB, not 128.
    constexpr std::size_t kFirstBlock = 4096;
    const std::size_t needed = size_ + n;
    if (needed > kHugeBlock) {
        block_.resize((needed + kHugeBlock - 1) / kHugeBlock * kHugeBlock);
        return;
    }
    block_.resize(std::max({std::min(2 * block_.capacity(), kHugeBlock), needed, kFirstBlock}));
}

}  // namespace tessivo::daemon
