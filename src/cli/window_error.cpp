#include "cli/window_error.hpp"

namespace tessivo::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

std::string window_error_line(std::string_view reason) {
    std::string line = "tessivo: cannot open the window: ";
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const auto c = static_cast<unsigned char>(reason[i]);
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
        const bool c1 =
            c == 0xC2 && i + 1 < reason.size() && (static_cast<unsigned char>(reason[i + 1]) & 0xE0) == 0x80;
        if (c1) {
            const auto code = static_cast<unsigned char>(reason[++i]);
            line.append("\\u00").append({kHex[code >> 4], kHex[code & 15]});
        } else if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            line.append("\\x").append({kHex[c >> 4], kHex[c & 15]});
        } else {
            line += static_cast<char>(c);
        }
    }
    line += '\n';
    return line;
}

}  // namespace tessivo::cli
