#pragma once
#include <string_view>

#include "json/value.hpp"
#include "version.hpp"

namespace tessivo::mcp {

inline constexpr std::string_view kServerName = "tessivo";
inline constexpr std::string_view kServerVersion = kVersion;

// What a model is told about the server as a whole, in both eras.
inline constexpr std::string_view kInstructions =
    "Six calculators: Ohm's and Watt's law, margin and markup, return on investment, AI token cost, "
    "electricity cost and break-even. Every result is an exact, formatted text (such as \"16 Watts(W)\" "
    "or \"$52.50\"): quote it as it stands rather than computing it again.";

// {"name":"tessivo","version":...}: serverInfo, an Implementation.
json::Object server_info();

}  // namespace tessivo::mcp
