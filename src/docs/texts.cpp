/*
 * Turns the calculators' descriptions into lines of Markdown, troff and XML. Each section function
 * walks the calculators in the order given, escapes their words for its format and joins lists
 * with in_a_sentence. Long README prose then goes through wrapped, while table rows and manual
 * lines are built whole, since a line break means something there. No state is kept between calls,
 * so equal descriptions give equal lines.
 */
#include "docs/texts.hpp"

#include <algorithm>
#include <cstdio>

#include "calc/calculator.hpp"
#include "calc/formats.hpp"

namespace tessivo::docs {

namespace {

// "a, b and c" of the texts given.
std::string in_a_sentence(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before an item, so the last one gets " and " and the others ", ":
        // three items give "a, b and c", two give "a and b", one stands alone and none gives an
        // empty text.
        if (i != 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// The backticks also matter to wrapped, which breaks no line between them.
std::string code(std::string_view name) { return "`" + std::string(name) + "`"; }

std::vector<std::string> titles_of(const Calculators& calculators) {
    std::vector<std::string> titles;
    for (const auto& c : calculators) titles.push_back(markdown(c.title));
    return titles;
}

// "30 for `days`" for each number input whose default is not 0.
std::vector<std::string> defaults_of(const Calculators& calculators) {
    std::vector<std::string> defaults;
    for (const auto& c : calculators) {
        for (const auto& input : c.inputs) {
            // Inputs with rows are left out because their default is a name, which the callers
            // word themselves. A default of 0 is left out because the sentences state it once for
            // all inputs.
            if (input.rows.empty() && input.fallback != 0) {
                defaults.push_back(trim_f(input.fallback) + " for " + code(input.name));
            }
        }
    }
    return defaults;
}

// A reply of one error member, as the daemon writes it.
std::string error_reply(std::string_view error) {
    std::string reply = "{\"error\":\"";
    for (char c : error) {
        // A quote would end the JSON string and a backslash would start an escape, so both get a
        // backslash in front.
        if (c == '"' || c == '\\') reply += '\\';
        reply += c;
    }
    return reply + "\"}";
}

// Each code point of UTF-8 `text`, with the number of bytes it takes.
template <class Visit>
void code_points(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xE2 is not below 0xE0 but is below 0xF0, so three
        // bytes. This relies on the text being valid UTF-8.
        const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask keeps the payload bits of the lead byte, and each further byte adds
        // six. For E2 80 94 the mask is 0x7F >> 3 = 0x0F, leaving 2; then 0x80 makes it 0x80, and
        // 0x94 makes it 0x2014.
        char32_t point = size == 1 ? lead : lead & (0x7F >> size);
        for (std::size_t k = 1; k < size && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        visit(point, text.substr(i, size));
        i += size;
    }
}

// A name in troff whose spaces do not break the line ("10 %").
std::string unbroken(std::string_view name) {
    std::string out;
    // The spaces are replaced after troff has run; the other way round, the backslash of "\~"
    // would itself be escaped. "10 %" becomes "10\~%".
    for (char c : troff(name)) out += c == ' ' ? std::string("\\~") : std::string(1, c);
    return out;
}

// A macro's argument: in double quotes when it holds a space.
std::string troff_argument(std::string_view text) {
    std::string escaped = troff(text);
    // troff puts "\&" before a leading dot or apostrophe to protect the start of a line, but an
    // argument stands after the macro's name and needs none. A backslash in the text itself has
    // become "\e" by now, so only the added prefix can match.
    if (escaped.starts_with("\\&")) escaped.erase(0, 2);
    // An empty text falls through and comes out as "", so the macro still receives an argument in
    // that place.
    if (!escaped.empty() && escaped.find_first_of(" \"") == std::string::npos) return escaped;
    std::string quoted = "\"";
    for (std::size_t at = 0; at < escaped.size(); ++at) {
        // A plain double quote would close the argument early, so it is written as the named
        // character.
        quoted += escaped[at] == '"' ? std::string("\\(dq") : std::string(1, escaped[at]);
    }
    return quoted + "\"";
}

}  // namespace

std::string markdown(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A bare pipe would end a table cell, and the other characters could start emphasis, code,
        // a link or a tag.
        if (c == '\\' || c == '*' || c == '_' || c == '|' || c == '`' || c == '<' || c == '[' || c == ']') out += '\\';
        out += c;
    }
    return out;
}

std::string troff(std::string_view text) {
    std::string out;
    code_points(text, [&](char32_t point, std::string_view bytes) {
        if (point == '\\') {
            out += "\\e";
        } else if (point == '-') {
            out += "\\-";
        } else if (point >= 0x80) {
            char escaped[16];
            // At least four hex digits, as in "\[u00E9]" for U+00E9. The longest code point needs
            // six, which makes ten characters and the terminator, well within the buffer.
            std::snprintf(escaped, sizeof escaped, "\\[u%04X]", static_cast<unsigned>(point));
            out += escaped;
        } else {
            out += bytes;
        }
    });
    // A line beginning with either is a request, not text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Escapes what element text needs. Quotes stay as they are, so the result is not meant for an
// attribute value.
std::string xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

// Fills each line greedily, first marking the spaces where a break is allowed and then taking the
// pieces between them. Width counts bytes, not characters. A piece longer than the width is never
// split and gets an overlong line to itself.
Lines wrapped(std::string_view text, std::size_t width) {
    // A code span or a quoted name is not broken: its spaces would show as
    // line breaks (or a "10" and a "%" lines apart).
    std::vector<bool> may_break(text.size(), false);
    bool in_code = false, in_quote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`') in_code = !in_code;
        // Quotes inside a code span are ignored, so a JSON reply shown as code cannot upset the
        // pairing for the text after it.
        if (text[i] == '"' && !in_code) in_quote = !in_quote;
        may_break[i] = text[i] == ' ' && !in_code && !in_quote;
    }
    Lines lines;
    std::string line;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = from;
        while (end < text.size() && !may_break[end]) ++end;
        const std::string_view word = text.substr(from, end - from);
        // The 1 is the joining space. At width 90, a line of 84 bytes takes a word of 5 (84 + 1 +
        // 5 = 90), but a word of 6 starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        from = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Lines readme_intro(const Calculators& calculators) {
    return wrapped("Tessivo is a small, exact calculator suite for the Linux desktop: " +
                   in_a_sentence(titles_of(calculators)) + ".");
}

Lines readme_daemon_tools(const Calculators& calculators) {
    // The table's lines are never passed to wrapped: a row has to stay on one line to remain a
    // row.
    Lines lines{"| tool | inputs (JSON numbers; anything else counts as absent) | reply members |", "|---|---|---|"};
    std::string choices;
    std::vector<std::string> refusals;
    for (const auto& c : calculators) {
        std::vector<std::string> inputs, results;
        for (const auto& input : c.inputs) {
            std::string item = code(input.name);
            if (!input.rows.empty()) {
                item += " (a name, any case)";
                // Each clause brings its own leading "; ", so they can be appended straight after
                // the sentence about absent inputs, and no choices means no stray punctuation.
                choices += "; a " + code(input.name) + " that names no row of its table takes the first, \"" +
                           markdown(input.rows.front()) + "\"";
            } else if (input.fallback != 0) {
                item += " (default " + trim_f(input.fallback) + ")";
            }
            inputs.push_back(item);
        }
        for (const auto& result : c.results) results.push_back(code(result.name));
        lines.push_back("| " + code(c.tool) + " | " + in_a_sentence(inputs) + " | " + in_a_sentence(results) + " |");
        // The refusal is shown as the whole JSON reply inside a code span, so it is escaped for
        // JSON and not for Markdown.
        if (!c.refusal.empty()) refusals.push_back(code(c.tool) + " with " + code(error_reply(c.refusal)));
    }
    std::string defaults = "Absent inputs are 0";
    // With a default of 30 for days this reads "Absent inputs are 0 (30 for `days`)"; with no such
    // default the brackets are dropped.
    if (const auto others = defaults_of(calculators); !others.empty()) defaults += " (" + in_a_sentence(others) + ")";
    defaults += choices + ". ";
    defaults += refusals.empty() ? std::string("No calculator refuses its inputs.")
                                 : "Inputs a calculator refuses get its error: " + in_a_sentence(refusals) + ".";
    // The empty line ends the Markdown table; without it the prose below would be read as another
    // row.
    lines.emplace_back();
    for (auto& line : wrapped(defaults)) lines.push_back(std::move(line));
    return lines;
}

Lines readme_mcp_tools(const Calculators& calculators) {
    // The list starts with "0", the default of any number input not named after it, so the closing
    // brackets are never empty.
    std::vector<std::string> tools, choices, defaults{"0"};
    for (const auto& c : calculators) tools.push_back(code(c.tool));
    // Number defaults are added before the loop over choices, so the sentence gives all numbers
    // first and the row names after them.
    for (auto& d : defaults_of(calculators)) defaults.push_back(std::move(d));
    for (const auto& c : calculators) {
        for (const auto& input : c.inputs) {
            if (input.rows.empty()) continue;
            std::vector<std::string> rows;
            for (const auto& row : input.rows) rows.push_back("\"" + markdown(row) + "\"");
            choices.push_back(code(input.name) + " for " + code(c.tool) + ", an `enum` of the names " +
                              in_a_sentence(rows));
            // The first row is the default of a choice, the same rule the daemon's section states.
            defaults.push_back("\"" + markdown(input.rows.front()) + "\" for " + code(input.name));
        }
    }
    std::string text = "It offers the calculators of `tessivo --daemon` as tools: " + in_a_sentence(tools) +
                       ", listed in that order in both eras. Each tool lists its inputs in `inputSchema`, and only "
                       "those (`\"additionalProperties\":false`): numbers";
    if (!choices.empty()) {
        text += ", plus " + in_a_sentence(choices) +
                " (matched in any letter case; the enum shows a client and a model the names as the results write "
                "them, and a client that checks arguments catches any other name before the call)";
    }
    text += ". Every input is optional; a missing one takes its default (" + in_a_sentence(defaults) + ").";
    return wrapped(text);
}

Lines readme_notes(const Calculators& calculators) {
    Lines lines{"| tool | note |", "| --- | --- |"};
    for (const auto& c : calculators) {
        // A calculator without notes adds no row. The two rows after the loop hold for any
        // calculator and so come last, once each.
        for (const auto& note : c.notes) lines.push_back("| " + code(c.tool) + " | \"" + markdown(note) + "\" |");
    }
    lines.push_back("| any | a result's name and \"" + markdown(kInfiniteResultNote) + "\" |");
    lines.push_back("| any | a result's name and \"" + markdown(kNanResultNote) + "\" |");
    return lines;
}

Lines man_summary(const Calculators& calculators) {
    Lines lines;
    for (std::size_t i = 0; i < calculators.size(); ++i) {
        const bool last = i + 1 == calculators.size();
        std::string line = troff(calculators[i].title);
        // Three titles give "A,", "B and" and "C.", each on its own line. Comparing i + 2 with the
        // size avoids size() - 2, which would wrap around for a single calculator.
        line += last ? "." : i + 2 == calculators.size() ? " and" : ",";
        lines.push_back(line);
    }
    return lines;
}

Lines man_calculator_tools(const Calculators& calculators) {
    Lines lines;
    for (const auto& c : calculators) {
        // .TP takes the line after it as the entry's tag, so the bold tool name must follow it
        // directly.
        lines.insert(lines.end(), {".TP", ".B " + c.tool, troff(c.catalogue), "Inputs:"});
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            const auto& input = c.inputs[i];
            std::string about = troff(input.meaning);
            if (!input.rows.empty()) {
                std::vector<std::string> rows;
                // Row names keep their spaces unbreakable, so a name such as "10 %" is not split
                // when the page is filled.
                for (const auto& row : input.rows) rows.push_back(unbroken(row));
                about += ": " + in_a_sentence(rows) +
                         ", matched without regard to case, with no trimming and no partial match; any other "
                         "name, or a value that is not a string, means " +
                         unbroken(input.rows.front());
            } else if (input.fallback != 0) {
                about += "; default " + trim_f(input.fallback);
            }
            lines.push_back(".B " + input.name);
            // The bracket belongs to the input's name on the line above. A comma leads on to the
            // next input, and a full stop closes the list.
            lines.push_back("(" + about + (i + 1 == c.inputs.size() ? ")." : "),"));
        }
        lines.emplace_back("Reply members:");
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            const auto& result = c.results[i];
            lines.push_back(".B " + result.name);
            const std::string end = i + 1 == c.results.size() ? "." : ",";
            lines.push_back(result.meaning.empty() ? end : "(" + troff(result.meaning) + ")" + end);
        }
        if (!c.refusal.empty()) {
            // .RB alternates roman and bold and sets its arguments without spaces between them, so
            // the refusal must be one argument: roman opening quote, bold refusal, roman closing
            // quote and full stop.
            lines.insert(lines.end(), {"Inputs it refuses get the error", ".RB \\(lq " + troff_argument(c.refusal) +
                                                                              " \\(rq."});
        }
        if (!c.notes.empty()) {
            lines.emplace_back("Results without a defined value, which tessivo\\-mcp gives with a note:");
            // .RS indents the bullets under the tool's entry and needs the .RE after the loop, or
            // everything that follows would stay indented.
            lines.emplace_back(".RS");
            for (const auto& note : c.notes) lines.insert(lines.end(), {".IP \\(bu 2", troff(note)});
            lines.emplace_back(".RE");
        }
    }
    return lines;
}

Lines man_refusals(const Calculators& calculators) {
    Lines lines;
    for (const auto& c : calculators) {
        if (c.refusal.empty()) continue;
        // The refusal text is the tag here, and the sentence begins with the tool's name in bold
        // on the next line.
        lines.insert(lines.end(), {".TP", ".B " + troff_argument(c.refusal), ".B " + c.tool,
                                   "was given inputs it refuses (see its entry above)."});
    }
    return lines;
}

// Names a, b and c with "." as the end give ".BR a ,", ".B b", "and", ".BR c .". .BR sets the mark
// in roman right against the bold name. An empty end leaves the last name bare, and no names give
// no lines.
Lines man_names(const std::vector<std::string>& names, std::string_view end) {
    Lines lines;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = troff_argument(names[i]);
        if (i + 1 == names.size()) {
            lines.push_back(end.empty() ? ".B " + name : ".BR " + name + " " + std::string(end));
        } else if (i + 2 == names.size()) {
            lines.insert(lines.end(), {".B " + name, "and"});
        } else {
            lines.push_back(".BR " + name + " ,");
        }
    }
    return lines;
}

std::vector<std::string> tools_of(const Calculators& calculators) {
    std::vector<std::string> tools;
    for (const auto& c : calculators) tools.push_back(c.tool);
    return tools;
}

Lines metainfo_items(const Calculators& calculators) {
    Lines lines;
    for (const auto& c : calculators) {
        // Title and description are joined first and escaped together; the list tags stay outside
        // the call so that they remain markup.
        lines.push_back("      <li>" + xml(c.card_title + " \u2014 " + c.card_description) + "</li>");
    }
    return lines;
}

}  // namespace tessivo::docs
