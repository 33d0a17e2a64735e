#pragma once

namespace tessivo::json {

// Past JSON's white space (space, tab, line feed, carriage return) from `p`.
inline const char* skip_white_space(const char* p, const char* end) {
    // Compact requests have none, and one comparison tells: 1% of an ohm request's instructions.
    if (p != end && static_cast<unsigned char>(*p) > ' ') return p;
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    return p;
}

}  // namespace tessivo::json
