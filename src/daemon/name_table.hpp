#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "daemon/key_code.hpp"

namespace tessivo::daemon {

// A fixed set of names, found by the key code of a member key. Built at
// compile time.
//
// A key is found with one hash and one comparison: the build picks a
// multiplier that sends every name to a bucket of its own, and each bucket
// holds its name's code. Against a search of the names, 2% fewer
// instructions and 6% fewer mispredictions. A code tells a key of up to
// kCodedKeySize bytes whole, so equal codes mean equal keys. Longer names of
// one length, first and last eight bytes share a code and a bucket: a key
// longer than a code that meets a name's code is compared with the names'
// bytes, which a table without such names (`Longest` says) never does.
//
// The hash reads only the head bytes that every name has, so it reads no byte
// after a key that may be some name. Names alike in those bytes (and in
// length and tail) cannot be spread so; a table `OwnHeads` hashes each key's
// own head bytes instead, which costs a mask per key: `spreads()` of a table
// built with `kMayFail` tells which one some names need.
//
// Limits: up to 255 names (an index is a byte); the buckets grow with the
// square of the names (64 up to 23 names, 256 up to 45).
template <std::size_t N, std::size_t Longest = kCodedKeySize, bool OwnHeads = false>
class NameTable {
public:
    static constexpr std::size_t kNone = N;
    enum MayFail { kMayFail };

    consteval explicit NameTable(const std::array<std::string_view, N>& names) : NameTable(names, kMayFail) {
        if (!spreads()) throw std::logic_error("no multiplier gives every name a bucket of its own");
    }
    // A table that may spread no names: then spreads() is false and it finds nothing.
    consteval NameTable(const std::array<std::string_view, N>& names, MayFail) : names_(names) {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i].size() > Longest) throw std::logic_error("a name is longer than the table's Longest");
            for (std::size_t j = 0; j < i; ++j) {
                if (names[i] == names[j]) throw std::logic_error("a name is in the table twice");
            }
            if (names[i].size() < hashed_size_) hashed_size_ = names[i].size();
        }
        for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
            if (spread(names, mixed(seed) | 1)) return;
        }
        buckets_.fill(Bucket{});
    }

    // Whether a multiplier gives every name a bucket of its own.
    constexpr bool spreads() const { return multiplier_ != 0; }

    // The index of the name `key`, or kNone.
    constexpr std::size_t find(std::string_view key) const {
        std::size_t index = kNone;
        return find(key_code(key), key, index) ? index : kNone;
    }
    // Whether a name is `key`, whose code is `code`, and if so its index.
    constexpr bool find(const KeyCode& code, std::string_view key, std::size_t& index) const {
        const std::size_t at = bucket_of(code, multiplier_);
        const Bucket& bucket = buckets_[at];
        const std::uint64_t differ = ((code.head ^ bucket.code.head) & bucket.head_mask) |
                                     (code.tail ^ bucket.code.tail) | (code.size ^ bucket.code.size);
        index = indices_[at];
        if constexpr (Longest > kCodedKeySize) {
            if (differ == 0 && code.size > kCodedKeySize) [[unlikely]] return find_long(key, index);
        } else {
            static_cast<void>(key);
        }
        return differ == 0;
    }

private:
    // At least 64 buckets, and enough that a random multiplier sends at most
    // four pairs of names to one bucket on average: one in 55 or more
    // spreads them, and a thousand are tried. 64 buckets hold up to 23 names.
    static constexpr int kBucketBits = [] {
        int bits = 6;
        while (N * (N - (N > 0)) / 2 > 4 * (std::size_t{1} << bits)) ++bits;
        return bits;
    }();
    static_assert(N < 256, "at most 255 names: an index, and kNone, fit a byte");

    // An empty bucket's size is no key's.
    struct Bucket {
        KeyCode code{0, 0, ~std::size_t{0}};
        std::uint64_t head_mask = 0;
    };
    std::array<Bucket, 1 << kBucketBits> buckets_{};
    std::array<std::uint8_t, 1 << kBucketBits> indices_{};  // the index of each bucket's name
    std::array<std::string_view, N> names_;
    std::uint64_t multiplier_ = 0;
    // The hash reads only the bytes that every name has, so it reads no byte
    // after a key that may be some name.
    std::size_t hashed_size_ = 8;

    // Candidate multipliers, well spread (splitmix64).
    static constexpr std::uint64_t mixed(std::uint64_t seed) {
        std::uint64_t z = seed * 0x9E3779B97F4A7C15;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    constexpr std::size_t bucket_of(const KeyCode& code, std::uint64_t multiplier) const {
        const std::uint64_t head = code.head & head_mask(OwnHeads ? code.size : hashed_size_);
        const std::uint64_t hashed = head ^ code.tail ^ code.size;
        return static_cast<std::size_t>((hashed * multiplier) >> (64 - kBucketBits));
    }

    static constexpr bool shares_code_with_an_earlier(const std::array<std::string_view, N>& names, std::size_t i) {
        const KeyCode code = key_code(names[i]);
        for (std::size_t j = 0; j < i; ++j) {
            const KeyCode earlier = key_code(names[j]);
            if (earlier.head == code.head && earlier.tail == code.tail && earlier.size == code.size) return true;
        }
        return false;
    }

    // A key longer than a code whose code is some name's: which long name it is, if any.
    constexpr bool find_long(std::string_view key, std::size_t& index) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (names_[i] == key) {
                index = i;
                return true;
            }
        }
        return false;
    }

    // Whether `multiplier` gives each name a bucket of its own; if so, it is taken.
    constexpr bool spread(const std::array<std::string_view, N>& names, std::uint64_t multiplier) {
        buckets_.fill(Bucket{});
        indices_.fill(static_cast<std::uint8_t>(kNone));
        for (std::size_t i = 0; i < N; ++i) {
            const KeyCode code = key_code(names[i]);
            // Long names of one code share the bucket of the first.
            if (shares_code_with_an_earlier(names, i)) continue;
            const std::size_t at = bucket_of(code, multiplier);
            if (indices_[at] != kNone) return false;
            buckets_[at] = Bucket{code, head_mask(code.size)};
            indices_[at] = static_cast<std::uint8_t>(i);
        }
        multiplier_ = multiplier;
        return true;
    }
};

}  // namespace tessivo::daemon
