#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "docs/described.hpp"

// The generated sections' lines, each from the calculators' descriptions
// alone, written for the document they stand in: Markdown for the README,
// troff for the manual pages, XML for the metainfo.
namespace tessivo::docs {

using Lines = std::vector<std::string>;
using Calculators = std::vector<DescribedCalculator>;

// Text as each kind of document needs it written.
std::string markdown(std::string_view text);
std::string troff(std::string_view text);  // a text line: escapes, and no control character first
std::string xml(std::string_view text);
// `text` broken into lines of at most `width` bytes at its spaces, none
// inside a code span or a quoted name.
Lines wrapped(std::string_view text, std::size_t width = 90);

// README: the calculators by their titles, in one sentence.
Lines readme_intro(const Calculators& calculators);
// README: the daemon's tool table, its inputs' defaults and its refusals.
Lines readme_daemon_tools(const Calculators& calculators);
// README: the MCP tools, their choices and their defaults.
Lines readme_mcp_tools(const Calculators& calculators);
// README: the notes of results without a defined value, the calculators' own
// and those every calculator gives.
Lines readme_notes(const Calculators& calculators);

// tessivo.1: the calculators by their titles, after "holds these calculators:".
Lines man_summary(const Calculators& calculators);
// tessivo.1: an entry for each calculator tool under "Calculator tools".
Lines man_calculator_tools(const Calculators& calculators);
// tessivo.1: the error entry of each calculator that refuses inputs.
Lines man_refusals(const Calculators& calculators);
// Names in bold, in a sentence: "a, b and c", then `end` after the last.
Lines man_names(const std::vector<std::string>& names, std::string_view end);
std::vector<std::string> tools_of(const Calculators& calculators);

// The metainfo's list items: each card's title, an em dash and its description.
Lines metainfo_items(const Calculators& calculators);

}  // namespace tessivo::docs
