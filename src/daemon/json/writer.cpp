#include "daemon/json/writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessivo::json {

namespace {

// For each byte: 0 copies it as it is, 'u' writes \u00xx, anything else is the
// letter after the backslash.
constexpr std::array<char, 256> make_escape_table() {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['"'] = '"';
    table['\\'] = '\\';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    return table;
}
constexpr std::array<char, 256> kEscape = make_escape_table();

// Whether any of the eight bytes in `word` needs an escape: below 0x20, '"' or
// '\\'. Exact: the has-less-than test on the word, and the has-zero-byte test
// on the word XOR a quote and XOR a backslash in every byte.
bool word_needs_escape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto has_zero_byte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t below_space = (word - kOnes * 0x20) & ~word & kHighs;
    return (below_space | has_zero_byte(word ^ (kOnes * '"')) | has_zero_byte(word ^ (kOnes * '\\'))) != 0;
}

// Length of the longest start of `text` that is copied unchanged; texts are
// mostly plain, so eight bytes are checked at a time.
std::size_t clean_prefix(std::string_view text) {
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        if (word_needs_escape(word)) break;
    }
    while (i < text.size() && kEscape[static_cast<unsigned char>(text[i])] == 0) ++i;
    return i;
}

template <typename Number>
void write_number(Number n, std::string& out) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

void write_double(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";  // JSON has no spelling for them; the reader never makes them
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Keeps the kind: "1.0" reads back as a double, "1" would read back as u64.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void write_array(const Array& items, std::string& out) {
    out += '[';
    bool first = true;
    for (const Value& item : items) {
        if (!first) out += ',';
        first = false;
        write(item, out);
    }
    out += ']';
}

void write_object(const Object& object, std::string& out) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : object) {
        if (!first) out += ',';
        first = false;
        write_string(key, out);
        out += ':';
        write(value, out);
    }
    out += '}';
}

}  // namespace

void write_string(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (;;) {
        const std::size_t clean = clean_prefix(text);
        out.append(text.data(), clean);
        if (clean == text.size()) break;
        const auto c = static_cast<unsigned char>(text[clean]);
        const char escape = kEscape[c];
        char sequence[6] = {'\\', escape, '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(sequence, escape == 'u' ? 6 : 2);
        text.remove_prefix(clean + 1);
    }
    out.push_back('"');
}

void write(const Value& value, std::string& out) {
    const auto& data = value.data;
    if (std::holds_alternative<std::nullptr_t>(data)) {
        out += "null";
    } else if (auto b = std::get_if<bool>(&data)) {
        out += *b ? "true" : "false";
    } else if (auto u = std::get_if<std::uint64_t>(&data)) {
        write_number(*u, out);
    } else if (auto i = std::get_if<std::int64_t>(&data)) {
        // A signed zero comes only from "-0"; "0" would read back unsigned.
        if (*i == 0) out += '-';
        write_number(*i, out);
    } else if (auto d = std::get_if<double>(&data)) {
        write_double(*d, out);
    } else if (auto s = std::get_if<std::string>(&data)) {
        write_string(*s, out);
    } else if (auto a = std::get_if<Array>(&data)) {
        write_array(*a, out);
    } else if (auto o = std::get_if<Object>(&data)) {
        write_object(*o, out);
    }
}

std::string to_string(const Value& value) {
    std::string out;
    write(value, out);
    return out;
}

}  // namespace tessivo::json
