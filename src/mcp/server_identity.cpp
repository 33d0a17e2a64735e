#include "mcp/server_identity.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "calc/calculators.hpp"
#include "mcp/icon_bytes.hpp"
#include "mcp/protocol_version.hpp"

namespace tessivo::mcp {

namespace {

constexpr std::string_view kTitleEnd = " \u2014 ";

std::string base64(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        const unsigned group = (unsigned{bytes[i]} << 16) | (left > 1 ? unsigned{bytes[i + 1]} << 8 : 0) |
                               (left > 2 ? unsigned{bytes[i + 2]} : 0);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

json::Object icon(std::string_view mime_type, std::string_view size, const unsigned char* bytes, std::size_t count) {
    json::Array sizes;
    sizes.emplace_back(size);
    json::Object entry;
    entry.set("src", json::Value("data:" + std::string(mime_type) + ";base64," + base64(bytes, count)));
    entry.set("mimeType", json::Value(mime_type));
    entry.set("sizes", json::Value(std::move(sizes)));
    return entry;
}

// "Six", up to twelve; a number beyond.
std::string count_word(std::size_t n) {
    static constexpr std::array<std::string_view, 13> kWords{"No",  "One",   "Two",    "Three", "Four",
                                                             "Five", "Six",  "Seven",  "Eight", "Nine",
                                                             "Ten",  "Eleven", "Twelve"};
    return n < kWords.size() ? std::string(kWords[n]) : std::to_string(n);
}

// The first example a result's meaning gives ("such as \"16 Watts(W)\""), or nothing.
std::string_view example_of(std::string_view meaning) {
    const std::size_t from = meaning.find("such as \"");
    if (from == std::string_view::npos) return {};
    const std::size_t start = from + 9;
    const std::size_t end = meaning.find('"', start);
    return end == std::string_view::npos ? std::string_view{} : meaning.substr(start, end - start);
}

std::string build_instructions() {
    std::string text = count_word(kCalculatorCount) + " calculators: ";
    std::string_view number_example, money_example;
    std::size_t listed = 0;
    for_each_calculator([&]<std::size_t C>() {
        const auto& described = calculator<C>;
        if (listed != 0) text += listed + 1 == kCalculatorCount ? " and " : ", ";
        ++listed;
        text += described.description.substr(0, described.description.find(kTitleEnd));
        text += " (";
        text += described.name;
        text += ')';
        for (const auto& result : described.results) {
            std::string_view& kept = result.format == Format::Money ? money_example : number_example;
            if (kept.empty() && result.format != Format::Text) kept = example_of(result.meaning);
        }
    });
    text += ". Every result is an exact, formatted text (such as \"";
    text += number_example;
    text += "\" or \"";
    text += money_example;
    text +=
        "\"): quote it as it stands rather than computing it again. A result without a defined value carries "
        "notes that say why: pass them on with it. Arguments a tool does not take and unknown model names are "
        "refused with the valid ones named.";
    return text;
}

}  // namespace

std::string_view instructions() {
    static const std::string text = build_instructions();
    return text;
}

const json::Array& icons() {
    static const json::Array list = [] {
        json::Array made;
        made.emplace_back(icon("image/svg+xml", "any", icon_bytes::kSvg, sizeof icon_bytes::kSvg));
        made.emplace_back(icon("image/png", "48x48", icon_bytes::kPng48, sizeof icon_bytes::kPng48));
        return made;
    }();
    return list;
}

json::Object server_info(std::string_view version, bool with_icons) {
    json::Object info;
    info.set("name", json::Value(kServerName));
    info.set("title", json::Value(kServerTitle));
    info.set("version", json::Value(kServerVersion));
    if (with_icons && has_icons(version)) info.set("icons", json::Value(icons()));
    return info;
}

}  // namespace tessivo::mcp
