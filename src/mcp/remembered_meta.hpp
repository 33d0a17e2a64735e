#pragma once
#include <array>
#include <cstddef>

#include "mcp/message.hpp"

namespace tessivo::mcp {

// The last params._meta object read, as its bytes and the fields it filled,
// so that the same bytes in the next request are taken without reading them
// again: a client without a handshake sends the same _meta with every
// request, and reading it was a fifth of a tools/call.
//
// Why that is exact: an object's text ends at the brace that closes its
// first, so bytes equal to a complete object read before are that object,
// read to the same events whatever follows them. What the message sink fills
// from those events depends on them alone (kMetaMembers, cleared at the
// object's start, the later of repeated members counting), and the reader
// leaves the object as it entered it, the position aside; nor can a limit
// refuse the object in one place and not another, since messages are read
// with no nesting limit (kMessageReadOptions). So a _meta holding the whole
// remembered bytes is read as before; any other value is read as usual, and
// a text that is no JSON fails where and as it failed before: the remembered
// bytes hold no error.
class RememberedMeta {
public:
    // At the start of the value of params._meta, at least one byte before
    // `end`: the position past it when its bytes are the remembered ones,
    // with `fields` filled as reading them filled them; otherwise null, and
    // an object's bytes are copied before the reading decodes their escapes
    // in place, to be remembered once it has been read.
    char* recall(char* at, const char* end, MessageEnvelope& fields);
    // At the end of that object, when it was read as usual: `fields` hold
    // what it filled. Texts too long to copy are not remembered.
    void remember(const char* after, const MessageEnvelope& fields);

private:
    // Longer than a client's usual _meta (about 200 bytes) with room to
    // spare; room of its own, so that remembering allocates nothing.
    static constexpr std::size_t kMaxBytes = 1024;
    using Bytes = std::array<char, kMaxBytes>;

    // The remembered bytes in one buffer, the copy being read in the other.
    std::array<Bytes, 2> bytes_;
    std::size_t remembered_ = 0;  // which buffer holds the remembered bytes
    std::size_t size_ = 0;        // of the remembered bytes; 0 for none
    const char* copied_from_ = nullptr;  // where the object being read starts; null for none
    std::size_t copied_size_ = 0;        // the bytes of it copied, up to kMaxBytes

    // What the remembered bytes filled: each field's kind and its text, the
    // texts one after the other (together no longer than the bytes).
    std::array<Field::Kind, kMetaMembers.size()> kinds_{};
    std::array<std::size_t, kMetaMembers.size()> text_sizes_{};
    Bytes texts_;
};

}  // namespace tessivo::mcp
