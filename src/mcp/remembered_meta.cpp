/*
 * Takes a repeated params._meta from memory instead of reading it again. recall, at the value's
 * start, either refills the fields from stored texts or copies the object aside; remember, at its
 * end, swaps that copy in as the remembered one.
 */
#include "mcp/remembered_meta.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tessivo::mcp {

char* RememberedMeta::recall(char* at, const char* end, MessageEnvelope& fields) {
    const auto left = static_cast<std::size_t>(end - at);
    copied_from_ = nullptr;
    if (size_ != 0 && left >= size_ && std::memcmp(at, bytes_[remembered_].data(), size_) == 0) {
        const char* text = texts_.data();
        for (std::size_t i = 0; i < kMetaMembers.size(); ++i) {
            // These views point into texts_, so they hold only until a later remember overwrites
            // it.
            fields.*kMetaMembers[i] = Field{kinds_[i], std::string_view(text, text_sizes_[i])};
            text += text_sizes_[i];
        }
        return at + size_;
    }
    if (*at != '{') return nullptr;
    copied_size_ = std::min(left, kMaxBytes);
    // Into the spare buffer, so the remembered bytes stay usable if this reading fails before
    // remember.
    std::memcpy(bytes_[1 - remembered_].data(), at, copied_size_);
    copied_from_ = at;
    return nullptr;
}

void RememberedMeta::remember(const char* after, const MessageEnvelope& fields) {
    if (copied_from_ == nullptr) return;
    const auto size = static_cast<std::size_t>(after - copied_from_);
    copied_from_ = nullptr;
    // Of a 1500-byte object only 1024 were copied: it is dropped, and the earlier one stays
    // remembered.
    if (size > copied_size_) return;
    // Each text lies inside the object's bytes, apart from the others, so
    // together they fit; checked all the same, as a copy beyond the room would be fatal.
    std::size_t texts_size = 0;
    for (const auto member : kMetaMembers) texts_size += (fields.*member).text.size();
    if (texts_size > size) return;
    char* text = texts_.data();
    for (std::size_t i = 0; i < kMetaMembers.size(); ++i) {
        const Field& field = fields.*kMetaMembers[i];
        kinds_[i] = field.kind;
        text_sizes_[i] = field.text.size();
        text = std::copy(field.text.begin(), field.text.end(), text);
    }
    remembered_ = 1 - remembered_;
    size_ = size;
}

}  // namespace tessivo::mcp
