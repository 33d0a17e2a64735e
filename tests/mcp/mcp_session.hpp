#pragma once
#include <string>
#include <vector>

#include "subprocess.hpp"

namespace tessivo::mcp_testing {

// The instructions the server gives in both eras, escaped as a JSON string's content.
inline const std::string kInstructions =
    R"(Six calculators: Ohm's and Watt's law, margin and markup, return on investment, AI token cost, )"
    R"(electricity cost and break-even. Every result is an exact, formatted text (such as \"16 Watts(W)\" )"
    R"(or \"$52.50\"): quote it as it stands rather than computing it again.)";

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
