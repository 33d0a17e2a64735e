/*
 * Appends escaped HTML to a growing string: append_element and attribute pass content and values
 * through append_html, but tags, attribute names and ready-made attributes go out as given.
 */
#include "mcp/cards/html_text.hpp"

namespace tessivo::mcp::cards {

// Text already escaped is escaped again, its ampersands included, so escape only once.
void append_html(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

void append_element(std::string& out, std::string_view tag, std::string_view attributes, std::string_view content) {
    out.append(1, '<').append(tag).append(attributes).append(1, '>');
    append_html(out, content);
    out.append("</").append(tag).append(1, '>');
}

std::string attribute(std::string_view name, std::string_view value) {
    std::string out(1, ' ');
    out.append(name).append("=\"");
    append_html(out, value);
    out += '"';
    return out;
}

std::string capitalised(std::string_view text) {
    std::string out(text);
    // Only ASCII a to z changes: 'm' is 109 - 97 + 65 = 77, 'M'.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace tessivo::mcp::cards
