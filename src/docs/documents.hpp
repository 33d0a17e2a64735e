#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "docs/described.hpp"
#include "docs/sections.hpp"

// The documents with generated sections, and what fills each section.
namespace tessivo::docs {

struct Document {
    std::string_view path;  // from the source folder
    Comments comments;
    std::vector<std::string_view> sections;  // the names it holds, in order
};

const std::vector<Document>& documents();

// What the sections are made of: the descriptions, and the servers' own
// answers for the examples.
struct Sources {
    std::vector<DescribedCalculator> calculators;
    // The daemon's reply object to one request line.
    std::function<std::string(std::string_view request)> daemon_reply;
    // tessivo-mcp's response line to one message.
    std::function<std::string(std::string_view message)> mcp_response;
};

// The real ones: the descriptions in src/calc, the daemon's and tessivo-mcp's answers.
Sources real_sources();

// The lines of one section from these sources; std::runtime_error for a
// section of no such name.
std::vector<std::string> section_lines(const Section& section, const Sources& sources);

// Every problem of the document's text: a section missing, unknown or out
// of order, or not as generated (each naming the file, the line and the
// command that mends it).
std::vector<std::string> problems_of(const Document& document, std::string_view text, const Sources& sources);

// The document's text with its sections as generated.
std::string generated_text(const Document& document, std::string_view text, const Sources& sources);

}  // namespace tessivo::docs
