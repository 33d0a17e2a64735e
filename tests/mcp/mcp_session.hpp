#pragma once
#include <string>
#include <vector>

#include "subprocess.hpp"

namespace tessivo::mcp_testing {

// The instructions the server gives in both eras, escaped as a JSON string's
// content: the calculators of the golden list by title and tool name.
const std::string& instructions();

// serverInfo under that revision, as the server writes it: with the icons
// from 2025-11-25 on, but in a tool call's result.
std::string server_info(const std::string& version, bool with_icons = true);

// The icons of the server and of each tool, as written: packaging/icons'
// SVG and 48 px PNG as data: URIs.
std::string icons_json();

// The capabilities the server declares in both eras, as written.
inline const std::string kCapabilities = R"({"extensions":{"io.modelcontextprotocol/ui":{}},"resources":{},"tools":{}})";

// The server under test, from TESSIVO_MCP_BIN.
std::string mcp_binary();

// An initialize request line for the given protocol version.
std::string initialize_line(const std::string& version, const std::string& id = "0");

// Runs the server on these lines (each given its line feed) and returns the result.
tessivo::testing::ProcessResult run_mcp(const std::vector<std::string>& lines);

// The same after a successful initialize for that version, whose response is
// taken off `out`.
tessivo::testing::ProcessResult run_initialized(const std::vector<std::string>& lines,
                                                const std::string& version = "2025-06-18");

// The lines of a text, without their line feeds.
std::vector<std::string> split_lines(const std::string& text);

}  // namespace tessivo::mcp_testing
