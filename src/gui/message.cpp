#include "gui/message.hpp"

#include <cstdio>
#include <string_view>
#include <type_traits>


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

// Each word of `words` (split at underscores) with a capital first letter.
[[maybe_unused]] void append_capitalised(std::string& out, std::string_view words) {
    bool start = true;
    for (char c : words) {
        if (c == '_') {
            start = true;
            continue;
        }
        out += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        start = false;
    }
}

// The message's own name: the card's key and the input's name, or for an
// arrow the card's key and Prev or Next (ElecHours, TokenPrev).
template <class M>
std::string name_of() {
    if constexpr (!kAliasName<M>.empty()) {
        return std::string(kAliasName<M>);
    } else {
        constexpr const auto& described = calculator<M::kCalculator>;
        std::string name;
        append_capitalised(name, described.card.key);
        if constexpr (requires { M::kDirection; }) {
            name += M::kDirection == Direction::Back ? "Prev" : "Next";
        } else {
            append_capitalised(name, described.inputs[M::kInput].name);
        }
        return name;
    }
}

}  // namespace

std::string message_name(const Message& message) {
    return std::visit([](const auto& m) { return name_of<std::remove_cvref_t<decltype(m)>>(); }, message);
}

std::string to_text(const Message& message) {
    return std::visit(
        [](const auto& m) {
            std::string out = name_of<std::remove_cvref_t<decltype(m)>>();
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
