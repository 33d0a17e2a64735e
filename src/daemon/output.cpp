#include "daemon/output.hpp"

#include <algorithm>
#include <new>

namespace tessivo::daemon {

void Output::grow(std::size_t n) {
    // Doubling keeps a long reply's growth linear; a first block holds most
    // replies whole.
    constexpr std::size_t kFirstBlock = 4096;
    resize(std::max({2 * capacity_, size_ + n, kFirstBlock}));
}

void Output::resize(std::size_t capacity) {
    char* moved = static_cast<char*>(std::realloc(bytes_.get(), capacity));
    if (moved == nullptr) throw std::bad_alloc();
    static_cast<void>(bytes_.release());
    bytes_.reset(moved);
    capacity_ = capacity;
}

void Output::shrink(std::size_t usual) {
    if (capacity_ <= usual || size_ > usual) return;
    try {
        resize(usual);
    } catch (const std::bad_alloc&) {
        // Keeping the larger block is no harm.
    }
}

}  // namespace tessivo::daemon
