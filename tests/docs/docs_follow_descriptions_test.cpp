// The documents that list the calculators by hand, checked against their
// descriptions: the README's tables and lists, both man pages and the
// metainfo. Each failure names the file, the line and what is missing or
// stale, so that a new calculator's documents are found by running this.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculators.hpp"

namespace {

using Names = std::vector<std::string>;

struct Described {
    std::string tool, title;
    Names inputs, results;
};

// What each calculator's description says, in the calculators' order.
std::vector<Described> described() {
    std::vector<Described> all;
    tessivo::for_each_calculator([&]<std::size_t C>() {
        const auto& calculator = tessivo::calculator<C>;
        Described d{std::string(calculator.name), std::string(calculator.card.title), {}, {}};
        for (const auto& input : calculator.inputs) d.inputs.emplace_back(input.name);
        for (const auto& result : calculator.results) d.results.emplace_back(result.name);
        all.push_back(std::move(d));
    });
    return all;
}

Names tools() {
    Names names;
    for (const auto& d : described()) names.push_back(d.tool);
    return names;
}

std::vector<std::string> lines_of(const std::string& file) {
    std::ifstream in(std::string(TESSIVO_SOURCE_DIR) + "/" + file);
    EXPECT_TRUE(in) << "cannot read " << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Names backticked(const std::string& text) {
    Names names;
    for (std::size_t at = text.find('`'); at != std::string::npos; at = text.find('`', at)) {
        const std::size_t end = text.find('`', at + 1);
        if (end == std::string::npos) break;
        names.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

std::string listed(const Names& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "`" : ", `") + name + "`";
    return text.empty() ? "nothing" : text;
}

// "where: missing `a`; stale `b`" for the names `found` lacks and those it has
// beyond `wanted`, or nothing when they are the same set.
void compare(const std::string& where, const Names& found, const Names& wanted, Names& problems) {
    const std::set<std::string> have(found.begin(), found.end()), want(wanted.begin(), wanted.end());
    Names missing, stale;
    std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::back_inserter(missing));
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::back_inserter(stale));
    if (!missing.empty()) problems.push_back(where + ": missing " + listed(missing));
    if (!stale.empty()) problems.push_back(where + ": stale " + listed(stale));
}

// The tools in order: as `compare`, and a line for the first out of place.
void compare_order(const std::string& where, const Names& found, Names& problems) {
    const Names wanted = tools();
    const std::size_t before = problems.size();
    compare(where, found, wanted, problems);
    if (problems.size() == before && found != wanted) {
        problems.push_back(where + ": the tools are not in the calculators' order " + listed(wanted) + " but " +
                           listed(found));
    }
}

std::string joined(const Names& problems) {
    std::string text;
    for (const auto& problem : problems) text += "\n  " + problem;
    return text;
}

std::string where(const std::string& file, std::size_t index) { return file + ":" + std::to_string(index + 1); }

Names without_tool(Names results) {
    std::erase(results, "tool");
    return results;
}

// The `list` reply as the daemon writes it.
std::string list_reply() {
    std::string reply = "{\"tools\":[";
    for (const auto& tool : tools()) reply += (reply.back() == '[' ? "\"" : ",\"") + tool + "\"";
    return reply + "]}";
}

TEST(Docs, ReadmeDaemonTableHasARowForEachToolWithItsInputsAndReplyMembers) {
    const auto lines = lines_of("README.md");
    Names problems, rows;
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.starts_with("| tool | inputs"); });
    ASSERT_NE(header, lines.end()) << "README.md has no daemon tool table (a line \"| tool | inputs ...\")";
    for (auto line = header + 2; line != lines.end() && line->starts_with("| `"); ++line) {
        std::vector<std::string> columns;
        std::stringstream cells(line->substr(1));
        for (std::string cell; std::getline(cells, cell, '|');) columns.push_back(cell);
        const std::string at = where("README.md", static_cast<std::size_t>(line - lines.begin()));
        if (columns.size() < 3) {
            problems.push_back(at + ": a row without its three columns");
            continue;
        }
        const std::string tool = backticked(columns[0]).at(0);
        rows.push_back(tool);
        const auto all = described();
        const auto d = std::find_if(all.begin(), all.end(), [&](const Described& x) { return x.tool == tool; });
        if (d == all.end()) continue;  // reported as stale below
        compare(at + ", the inputs of `" + tool + "`", backticked(columns[1]), d->inputs, problems);
        compare(at + ", the reply members of `" + tool + "`", without_tool(backticked(columns[2])), d->results,
                problems);
    }
    compare_order("README.md, the rows of the daemon tool table", rows, problems);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(Docs, ReadmeAndManPageShowTheListReplyAndTheMcpToolsInOrder) {
    Names problems;
    for (const char* file : {"README.md", "packaging/tessivo.1"}) {
        const auto lines = lines_of(file);
        const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("{\"tools\":[") != std::string::npos;
        });
        if (line == lines.end()) {
            problems.push_back(std::string(file) + ": no `list` reply {\"tools\":[...]} shown");
        } else if (line->find(list_reply()) == std::string::npos) {
            problems.push_back(where(file, static_cast<std::size_t>(line - lines.begin())) + ": the `list` reply is " +
                               list_reply() + ", not as shown: " + *line);
        }
    }
    // The MCP section's sentence naming the tools, up to "listed in that order".
    const auto lines = lines_of("README.md");
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("It offers the calculators of `tessivo --daemon` as tools:");
    });
    if (first == lines.end()) {
        problems.push_back("README.md: no line \"It offers the calculators of `tessivo --daemon` as tools: ...\"");
    } else {
        std::string sentence;
        for (auto line = first; line != lines.end() && sentence.find("listed in that order") == std::string::npos;
             ++line) {
            sentence += *line + " ";
        }
        Names names = backticked(sentence.substr(sentence.find("as tools:")));
        compare_order(where("README.md", static_cast<std::size_t>(first - lines.begin())) + ", the MCP tools", names,
                      problems);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The bold words of man page lines from `from` up to `to`: ".B name" and
// ".BR name ," give "name".
Names bold_words(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    Names words;
    for (std::size_t i = from; i < to; ++i) {
        const std::string& line = lines[i];
        if (!line.starts_with(".B ") && !line.starts_with(".BR ")) continue;
        std::string word = line.substr(line.find(' ') + 1);
        word = word.substr(0, word.find(' '));
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    return words;
}

TEST(ManPage, CalculatorToolsHaveAnEntryEachWithTheirInputsAndReplyMembers) {
    const std::string file = "packaging/tessivo.1";
    const auto lines = lines_of(file);
    Names problems, entries;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != ".SS Calculator tools") ++i;
    ASSERT_LT(i, lines.size()) << file << " has no section \".SS Calculator tools\"";
    const auto all = described();
    while (++i < lines.size() && !lines[i].starts_with(".SH") && !lines[i].starts_with(".SS")) {
        if (lines[i] != ".TP" || i + 1 == lines.size() || !lines[i + 1].starts_with(".B ")) continue;
        const std::string tool = lines[i + 1].substr(3);
        entries.push_back(tool);
        std::size_t end = i + 2, inputs = 0, replies = 0;
        for (; end < lines.size() && lines[end] != ".TP" && lines[end] != ".PP" && !lines[end].starts_with(".S"); ++end) {
            if (lines[end] == "Inputs:") inputs = end;
            if (lines[end] == "Reply members:") replies = end;
        }
        const auto d = std::find_if(all.begin(), all.end(), [&](const Described& x) { return x.tool == tool; });
        if (d != all.end() && (inputs == 0 || replies < inputs)) {
            problems.push_back(where(file, i + 1) + ", `" + tool + "`: no \"Inputs:\" line before \"Reply members:\"");
        } else if (d != all.end()) {
            compare(where(file, inputs) + ", the inputs of `" + tool + "`", bold_words(lines, inputs, replies),
                    d->inputs, problems);
            compare(where(file, replies) + ", the reply members of `" + tool + "`", bold_words(lines, replies, end),
                    d->results, problems);
        }
        i = end - 1;
    }
    compare_order(file + ", the entries of \"Calculator tools\"", entries, problems);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The man pages' sentences that name every tool in order, from their first
// line up to the line holding `end`; `before` are the names ahead of the
// calculators' tools.
TEST(ManPage, SentencesNamingEveryToolNameThemInOrder) {
    struct Sentence {
        std::string file, first, end;
        Names before;
    };
    const std::vector<Sentence> sentences{
        {"packaging/tessivo-mcp.1", "Its tools are", "the daemon's tools", {}},
        {"packaging/tessivo.1", "The tool name is not one of", ".B help", {"list", "help"}},
    };
    Names problems;
    for (const Sentence& sentence : sentences) {
        const auto lines = lines_of(sentence.file);
        const auto first = std::find(lines.begin(), lines.end(), sentence.first);
        if (first == lines.end()) {
            problems.push_back(sentence.file + ": no line \"" + sentence.first + "\" followed by the tools");
            continue;
        }
        const auto from = static_cast<std::size_t>(first - lines.begin());
        std::size_t to = from + 1;
        while (to < lines.size() && lines[to].find(sentence.end) == std::string::npos) ++to;
        Names names = bold_words(lines, from, to);
        const std::string at = where(sentence.file, from) + ", the tools";
        if (names.size() < sentence.before.size() ||
            !std::equal(sentence.before.begin(), sentence.before.end(), names.begin())) {
            problems.push_back(at + ": not first " + listed(sentence.before) + " but " + listed(names));
            continue;
        }
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(sentence.before.size()));
        compare_order(at, names, problems);
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The metainfo's list, one item for each calculator in order, each beginning
// with the card's title (what the window shows) and a colon.
TEST(Metainfo, ListsEachCalculatorByItsCardTitleInOrder) {
    const std::string file = "packaging/io.github.tessivo.Tessivo.metainfo.xml";
    const auto lines = lines_of(file);
    Names problems, titles, wanted;
    for (const auto& d : described()) wanted.push_back(d.title);
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t open = lines[i].find("<li>");
        if (open == std::string::npos) continue;
        if (titles.empty()) first = i;
        std::string item = lines[i].substr(open + 4, lines[i].find("</li>") - open - 4);
        for (std::size_t at; (at = item.find("&amp;")) != std::string::npos;) item.replace(at, 5, "&");
        titles.push_back(item.substr(0, item.find(':')));
    }
    compare(where(file, first) + ", the titles of the items of the list", titles, wanted, problems);
    if (problems.empty() && titles != wanted) {
        problems.push_back(where(file, first) + ": the items are not in the calculators' order");
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
