#pragma once

namespace tessivo::json {

namespace detail {

// Out of line: inline, the compiler loads the constant of its test for white
// space ahead of the one comparison below, on the path of compact text too.
[[gnu::noinline]] inline const char* skip_white_space_run(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    return p;
}

}  // namespace detail

// Past JSON's white space (space, tab, line feed, carriage return) from `p`.
inline const char* skip_white_space(const char* p, const char* end) {
    // Compact requests have none, and one comparison tells: 1% of an ohm request's instructions.
    if (p == end || static_cast<unsigned char>(*p) > ' ') return p;
    return detail::skip_white_space_run(p, end);
}

}  // namespace tessivo::json
