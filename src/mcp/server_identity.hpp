#pragma once
#include <string_view>

#include "json/value.hpp"
#include "version.hpp"

namespace tessivo::mcp {

inline constexpr std::string_view kServerName = "tessivo";
inline constexpr std::string_view kServerTitle = "Tessivo";
inline constexpr std::string_view kServerVersion = kVersion;

// What a model is told about the server as a whole, in both eras: the
// calculators by their titles and names, from their descriptions, and how
// to read what they give.
std::string_view instructions();

// The project's icon, as SVG and as a 48 px PNG, each a data: URI, for the
// server and for every tool: [{"mimeType":...,"sizes":[...],"src":...}, ...].
const json::Array& icons();

// serverInfo, an Implementation: name, title, version and, under a revision
// that has them, the icons unless left out.
json::Object server_info(std::string_view version, bool with_icons = true);

}  // namespace tessivo::mcp
