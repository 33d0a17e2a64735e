#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tessivo::window_loader {

// SHA-256 (FIPS 180-4), fed in pieces of any size. On x86-64 processors
// with the SHA extensions, the blocks are compressed with them: eight times
// faster, which is most of what checking the window module costs.
class Sha256 {
public:
    enum class Engine { Fastest, Portable };
    explicit Sha256(Engine engine = Engine::Fastest);
    void update(std::span<const unsigned char> bytes);
    // The digest as 64 lower-case hexadecimal digits; nothing may be added after.
    std::string hex_digest();

private:
    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    std::size_t block_size_ = 0;  // bytes waiting in block_
    std::uint64_t total_ = 0;     // bytes fed in all
    void (*compress_)(std::array<std::uint32_t, 8>& state, const unsigned char* blocks, std::size_t count);
};

}  // namespace tessivo::window_loader
