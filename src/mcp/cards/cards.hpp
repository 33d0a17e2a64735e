#pragma once
#include <span>
#include <string_view>

// The calculators' cards for chat hosts (the MCP Apps extension): one HTML
// document per calculator, made from its description when building and
// kept in the program.
namespace tessivo::mcp::cards {

inline constexpr std::string_view kMimeType = "text/html;profile=mcp-app";
inline constexpr std::string_view kUriPrefix = "ui://tessivo/";
// The largest a card may be; the generator stops the build at a larger one.
inline constexpr std::size_t kMaxPageBytes = 64 * 1024;

struct CardPage {
    std::string_view tool;  // the calculator's tool name
    std::string_view uri;   // kUriPrefix and the tool's name
    std::string_view title;
    std::string_view description;
    std::string_view html;  // the whole document
};

// Every calculator's card, in the order tools/list names the tools.
std::span<const CardPage> card_pages();

}  // namespace tessivo::mcp::cards
