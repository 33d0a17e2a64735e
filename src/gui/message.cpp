#include "gui/message.hpp"

#include <cstdio>
#include <string_view>

#include "gui/bindings.hpp"

namespace tessivo::gui {

namespace {

// Quotes, backslashes and control characters escaped; other bytes (UTF-8
// included) kept as they are, so a diagnostic shows what was typed.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: {
            auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u{%x}", byte);
                out += buf;
            } else {
                out += c;
            }
        }
        }
    }
    out += '"';
}

}  // namespace

std::string to_text(const Message& message) {
    return std::visit(
        [](const auto& m) {
            std::string out(m.kName);
            if constexpr (requires { m.text; }) {
                out += '(';
                append_quoted(out, m.text);
                out += ')';
            }
            return out;
        },
        message);
}

}  // namespace tessivo::gui
