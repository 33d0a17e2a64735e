#include "daemon/flat_request.hpp"

#include <cmath>
#include <cstring>

#include "daemon/json/number.hpp"
#include "daemon/json/plain_bytes.hpp"
#include "daemon/json/white_space.hpp"

namespace tessivo::daemon {

namespace {

using json::skip_white_space;

// After the opening quote: the text up to the closing quote, when every byte
// is plain; the position after the quote, or null.
const char* read_plain_text(const char* p, const char* end, std::string_view& text) {
    const char* close = json::skip_plain(p, end);
    if (close == end || *close != '"') return nullptr;
    text = std::string_view(p, static_cast<std::size_t>(close - p));
    return close + 1;
}

const char* read_word(const char* p, const char* end, std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) {
        return nullptr;
    }
    return p + word.size();
}

// A value that is not an array or an object; null for anything else.
const char* read_scalar(const char* p, const char* end, RequestMember& member) {
    switch (*p) {
        case '"':
            member.kind = RequestMember::Kind::Text;
            return read_plain_text(p + 1, end, member.text);
        case 't': return read_word(p, end, "true");
        case 'f': return read_word(p, end, "false");
        case 'n': return read_word(p, end, "null");
        default: break;
    }
    if (*p != '-' && (*p < '0' || *p > '9')) return nullptr;
    json::Number number;
    json::ErrorAt error;
    const char* after = json::read_number(p, end, number, error);
    // Beyond the range of a double: the general reader words the error.
    if (number.kind == json::Number::Kind::Double && std::isinf(number.double_value)) return nullptr;
    member.kind = RequestMember::Kind::Number;
    member.number = number.as_double();
    return after;
}

}  // namespace

bool read_flat_request(std::string_view text, Request& out) {
    out.clear();
    const char* const end = text.data() + text.size();
    const char* p = skip_white_space(text.data(), end);
    if (p == end || *p != '{') return false;
    p = skip_white_space(p + 1, end);
    if (p != end && *p == '}') return skip_white_space(p + 1, end) == end;
    for (;;) {
        RequestMember member;
        if (p == end || *p != '"') return false;
        if (!(p = read_plain_text(p + 1, end, member.key))) return false;
        member.code = key_code_in_text(member.key, end);
        p = skip_white_space(p, end);
        if (p == end || *p != ':') return false;
        p = skip_white_space(p + 1, end);
        if (p == end || !(p = read_scalar(p, end, member))) return false;
        out.add(member);
        p = skip_white_space(p, end);
        if (p == end) return false;
        if (*p == '}') return skip_white_space(p + 1, end) == end;
        if (*p != ',') return false;
        p = skip_white_space(p + 1, end);
    }
}

}  // namespace tessivo::daemon
