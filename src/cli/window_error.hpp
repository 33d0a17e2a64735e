#pragma once
#include <string>
#include <string_view>

namespace tessivo::cli {

// "tessivo: cannot open the window: " and the reason, ending in a line feed:
// always one line. Control characters in the reason, which may hold paths,
// the loader's messages and the environment's texts, are written as escapes
// (\n, \t, \r, \xHH, \u0080 to \u009f), and a backslash as two.
std::string window_error_line(std::string_view reason);

}  // namespace tessivo::cli
