#include "window_loader/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tessivo::window_loader::Sha256;

std::string digest_in_pieces(const std::string& text, std::size_t piece, Sha256::Engine engine) {
    Sha256 digest(engine);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size(); at += piece) {
        digest.update({bytes + at, std::min(piece, text.size() - at)});
    }
    return digest.hex_digest();
}

// The test vectors of FIPS 180-4's examples, whole and fed in pieces around
// the block size, and lengths on either side of where the padding takes a
// second block; with the processor's SHA extensions where it has them, and
// without.
TEST(Sha256, GivesTheStandardDigests) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        for (const Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable}) {
            const char* how = engine == Sha256::Engine::Portable ? ", portable" : "";
            for (std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, c.text.size() + 1}) {
                EXPECT_EQ(digest_in_pieces(c.text, piece, engine), c.digest)
                    << c.text.size() << " bytes in pieces of " << piece << how;
            }
        }
    }
}

}  // namespace
