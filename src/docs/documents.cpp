#include "docs/documents.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "daemon/dispatch.hpp"
#include "docs/texts.hpp"
#include "mcp/server.hpp"

namespace tessivo::docs {

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kRequestMark = "    \u2192 ";
constexpr std::string_view kReplyMark = "    \u2190 ";

enum class ExampleLine { Request, Reply, Other };

// Lines of examples: each request line is kept and followed by its reply,
// made again; the old reply after it is dropped, and one without a request
// before it is a fault.
template <class KindOf, class ReplyTo>
Lines with_replies(const Section& section, KindOf kind_of, ReplyTo reply_to) {
    Lines lines;
    bool after_request = false;
    for (const auto& line : section.lines) {
        const ExampleLine kind = kind_of(line);
        if (kind == ExampleLine::Reply && !after_request) {
            throw std::runtime_error("a reply \"" + line + "\" without its request before it");
        }
        if (kind != ExampleLine::Reply) lines.push_back(line);
        if (kind == ExampleLine::Request) lines.push_back(reply_to(line));
        after_request = kind == ExampleLine::Request;
    }
    return lines;
}

// The daemon's: "→ request" and "← reply".
Lines daemon_examples(const Section& section, const Sources& sources) {
    return with_replies(
        section,
        [](const std::string& line) {
            return line.starts_with(kRequestMark) ? ExampleLine::Request
                   : line.starts_with(kReplyMark) ? ExampleLine::Reply
                                                  : ExampleLine::Other;
        },
        [&](const std::string& line) {
            return std::string(kReplyMark) + sources.daemon_reply(line.substr(kRequestMark.size()));
        });
}

std::size_t indent_of(const std::string& line) { return std::min(line.find_first_not_of(' '), line.size()); }

// tessivo-mcp's: a request (a message with a method), then its response at
// the request's indentation.
Lines mcp_examples(const Section& section, const Sources& sources) {
    return with_replies(
        section,
        [](const std::string& line) {
            const std::string_view text = std::string_view(line).substr(indent_of(line));
            if (text.starts_with("{\"jsonrpc\"") && text.find("\"method\"") != std::string_view::npos) {
                return ExampleLine::Request;
            }
            return text.starts_with("{") ? ExampleLine::Reply : ExampleLine::Other;
        },
        [&](const std::string& line) {
            const std::size_t indent = indent_of(line);
            return line.substr(0, indent) + sources.mcp_response(std::string_view(line).substr(indent));
        });
}

// The response with every base64 payload cut short, as an example shows it.
std::string without_payloads(std::string text) {
    constexpr std::string_view kBase64 = ";base64,";
    for (std::size_t at = text.find(kBase64); at != std::string::npos; at = text.find(kBase64, at + 1)) {
        const std::size_t from = at + kBase64.size();
        text.replace(from, text.find('"', from) - from, "\u2026");
    }
    return text;
}

// An example of the daemon in a manual page: each shell command's requests,
// \(aq{...}\(aq, are kept and its replies follow the line that runs the daemon.
Lines man_daemon_examples(const Section& section, const Sources& sources) {
    Lines lines;
    std::vector<std::string> requests;
    for (const auto& line : section.lines) {
        if (line.starts_with("{")) continue;  // a reply, written after its command
        lines.push_back(line);
        for (std::size_t at = line.find("\\(aq{"); at != std::string::npos; at = line.find("\\(aq{", at + 1)) {
            const std::size_t end = line.find("}\\(aq", at);
            if (end == std::string::npos) break;
            std::string request;
            for (std::size_t i = at + 4; i <= end; ++i) {
                if (line.compare(i, 2, "\\-") == 0 || line.compare(i, 2, "\\e") == 0) {
                    request += line[i + 1] == '-' ? '-' : '\\';
                    ++i;
                } else {
                    request += line[i];
                }
            }
            requests.push_back(request);
        }
        if (line.find("tessivo \\-\\-daemon") != std::string::npos) {
            for (const auto& request : requests) lines.push_back(troff(sources.daemon_reply(request)));
            requests.clear();
        }
    }
    if (!requests.empty()) throw std::runtime_error("requests without a line that runs \"tessivo \\-\\-daemon\"");
    return lines;
}

Lines mcp_discover(const Sources& sources) {
    const std::string discover =
        R"({"jsonrpc":"2.0","id":1,"method":"server/discover","params":{"_meta":{)"
        R"("io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})";
    return {std::string(kIndent) + without_payloads(sources.mcp_response(discover))};
}

int memory_file() {
    const int fd = memfd_create("tessivo-docs", MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error("memfd_create failed");
    return fd;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// tessivo-mcp's last response line to `messages`, served by its own loop.
std::string last_response(const std::vector<std::string>& messages) {
    const int in = memory_file(), out = memory_file(), err = memory_file();
    std::string line;
    for (const auto& message : messages) line += message + "\n";
    const bool written = write(in, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    lseek(in, 0, SEEK_SET);
    const int status = written ? mcp::run(in, out, err) : 1;
    std::string response = read_all(out);
    const std::string errors = read_all(err);
    close(in);
    close(out);
    close(err);
    if (status != 0 || response.empty()) throw std::runtime_error("tessivo-mcp gave no response: " + errors);
    response.pop_back();  // its line feed
    return response.substr(response.rfind('\n') + 1);
}

// Alone when the message names its revision in _meta, else in a session of
// the newest revision with the handshake.
std::string mcp_response(std::string_view message) {
    if (message.find("\"io.modelcontextprotocol/protocolVersion\"") != std::string_view::npos) {
        return last_response({std::string(message)});
    }
    return last_response({R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
                          R"("capabilities":{},"clientInfo":{"name":"tools/docs","version":"1"}}})",
                          R"({"jsonrpc":"2.0","method":"notifications/initialized"})", std::string(message)});
}

}  // namespace

const std::vector<Document>& documents() {
    static const std::vector<Document> all{
        {"README.md",
         Comments::Html,
         {"calculators", "daemon-examples", "daemon-tools", "mcp-examples", "mcp-discover", "mcp-tools", "mcp-notes",
          "mcp-examples", "mcp-examples"}},
        {"packaging/tessivo.1",
         Comments::Troff,
         {"man-calculators", "man-list-reply", "man-calculator-tools", "man-unknown-tool", "man-refusals",
          "man-daemon-examples"}},
        {"packaging/tessivo-mcp.1", Comments::Troff, {"man-mcp-tools"}},
        {"packaging/io.github.tessivo.Tessivo.metainfo.xml", Comments::Html, {"metainfo-calculators"}},
    };
    return all;
}

Sources real_sources() {
    return {described_calculators(), [](std::string_view request) { return daemon::handle_request(request); },
            mcp_response};
}

std::vector<std::string> section_lines(const Section& section, const Sources& sources) {
    const auto& calculators = sources.calculators;
    const std::string& name = section.name;
    if (name == "calculators") return readme_intro(calculators);
    if (name == "daemon-examples") return daemon_examples(section, sources);
    if (name == "daemon-tools") return readme_daemon_tools(calculators);
    if (name == "mcp-discover") return mcp_discover(sources);
    if (name == "mcp-examples") return mcp_examples(section, sources);
    if (name == "man-daemon-examples") return man_daemon_examples(section, sources);
    if (name == "mcp-tools") return readme_mcp_tools(calculators);
    if (name == "mcp-notes") return readme_notes(calculators);
    if (name == "man-calculators") return man_summary(calculators);
    if (name == "man-list-reply") return {troff(sources.daemon_reply(R"({"tool":"list"})"))};
    if (name == "man-calculator-tools") return man_calculator_tools(calculators);
    if (name == "man-unknown-tool") {
        std::vector<std::string> names{"list", "help"};
        for (auto& tool : tools_of(calculators)) names.push_back(std::move(tool));
        return man_names(names, ".");
    }
    if (name == "man-refusals") return man_refusals(calculators);
    if (name == "man-mcp-tools") return man_names(tools_of(calculators), ",");
    if (name == "metainfo-calculators") return metainfo_items(calculators);
    throw std::runtime_error("no section of this name is generated (tools/docs writes those of src/docs/documents.cpp)");
}

std::vector<std::string> problems_of(const Document& document, std::string_view text, const Sources& sources) {
    std::vector<std::string> problems;
    std::vector<std::string> found;
    try {
        for (const auto& section : sections_of(document.path, text, document.comments)) found.push_back(section.name);
        if (!std::equal(found.begin(), found.end(), document.sections.begin(), document.sections.end())) {
            std::string wanted, have;
            for (auto name : document.sections) wanted += " " + std::string(name);
            for (auto name : found) have += " " + std::string(name);
            problems.push_back(std::string(document.path) + ": the generated sections are" +
                               (have.empty() ? " none" : have) + ", not" + wanted +
                               " (each between its two marker comments)");
        }
        const auto stale = stale_sections(document.path, text, document.comments,
                                          [&](const Section& s) { return section_lines(s, sources); });
        problems.insert(problems.end(), stale.begin(), stale.end());
    } catch (const DocsError& error) {
        problems.emplace_back(error.what());
    }
    return problems;
}

std::string generated_text(const Document& document, std::string_view text, const Sources& sources) {
    return rewritten(document.path, text, document.comments,
                     [&](const Section& s) { return section_lines(s, sources); });
}

}  // namespace tessivo::docs
