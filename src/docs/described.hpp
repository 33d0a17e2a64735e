#pragma once
#include <string>
#include <vector>

// What the documents say of each calculator, read from its description in
// src/calc: plain values, so that the texts built from them are ordinary code
// and a test can hand them calculators of its own.
namespace tessivo::docs {

struct DescribedInput {
    std::string name;     // the request member
    std::string meaning;  // such as "power, watts"
    double fallback = 0;  // for a number: its value when absent
    std::vector<std::string> rows;  // for a choice: its rows' display names, the first its default
};

struct DescribedResult {
    std::string name;  // the reply member
    std::string meaning;
};

struct DescribedCalculator {
    std::string tool;
    std::string title;       // the catalogue line up to " — ", as MCP clients show it
    std::string catalogue;   // the whole catalogue line
    std::string card_title;  // as the window and the cards show it
    std::string card_description;
    std::vector<DescribedInput> inputs;    // in the order `help` lists them
    std::vector<DescribedResult> results;  // in the reply's order: by name
    std::string refusal;                   // the error of refused inputs; empty for most
    std::vector<std::string> notes;        // the texts of its results without a defined value
};

// Every calculator, in the order `list` names them.
std::vector<DescribedCalculator> described_calculators();

}  // namespace tessivo::docs
