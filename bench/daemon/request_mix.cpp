#include "request_mix.hpp"

#include <array>
#include <charconv>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessivo::bench {

namespace {

using Member = std::pair<std::string_view, std::string>;

// A positive number in one of the forms a peer writes.
std::string some_number(std::mt19937_64& rng) {
    char buffer[32];
    char* end = buffer;
    switch (rng() % 4) {
        case 0:  // whole number
            end = std::to_chars(buffer, buffer + sizeof buffer, 1 + rng() % 1000).ptr;
            break;
        case 1:  // short decimal
            end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(1 + rng() % 100000) / 100).ptr;
            break;
        case 2:  // exponent form
            end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(1 + rng() % 999) / 10 *
                                                                    std::array{1e-6, 1e-3, 1e3, 1e6}[rng() % 4],
                                std::chars_format::scientific)
                      .ptr;
            break;
        default:  // a full double
            end = std::to_chars(buffer, buffer + sizeof buffer,
                                std::uniform_real_distribution<double>(0.001, 500.0)(rng))
                      .ptr;
            break;
    }
    return std::string(buffer, end);
}

void append_ohm_request(std::mt19937_64& rng, std::string& out) {
    static constexpr std::array<std::string_view, 4> kQuantities = {"power", "current", "resistance", "voltage"};
    std::vector<Member> members;
    const std::size_t first = rng() % 4;
    std::size_t second = (first + 1 + rng() % 3) % 4;
    members.emplace_back(kQuantities[first], some_number(rng));
    members.emplace_back(kQuantities[second], some_number(rng));
    switch (rng() % 32) {
        case 0:
            members.emplace_back("note", "\"bench\"");
            break;
        case 1:
            members.emplace_back(kQuantities[(second + 1) % 4], "0");
            break;
        case 2:
            members.emplace_back("power", "-1");  // the sign error; the later member wins
            break;
        case 3:
            members.emplace_back(kQuantities[(second + 2) % 4], "\"12\"");  // a text counts as absent
            break;
        default:
            break;
    }
    members.emplace(members.begin() + static_cast<std::ptrdiff_t>(rng() % (members.size() + 1)), "tool", "\"ohm\"");

    out += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i != 0) out += ',';
        out += '"';
        out += members[i].first;
        out += "\":";
        out += members[i].second;
    }
    out += "}\n";
}

constexpr std::string_view kStatelessMeta =
    R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
    R"("io.modelcontextprotocol/clientInfo":{"name":"bench","version":"1.0.0"},)"
    R"("io.modelcontextprotocol/clientCapabilities":{}})";

// The daemon request `line` (without its line feed) as a tools/call of its
// tool, its other members the arguments.
void append_tool_call(std::string_view line, std::size_t id, bool stateless, std::string& out) {
    constexpr std::string_view kTool = R"("tool":"ohm")";
    // The tool member and the comma that joins it to the next member, or to
    // the one before when it is last; every line has other members.
    std::string arguments(line);
    const std::size_t at = arguments.find(kTool);
    arguments.erase(arguments[at + kTool.size()] == ',' ? at : at - 1, kTool.size() + 1);
    out += R"({"jsonrpc":"2.0","id":)";
    out += std::to_string(id);
    out += R"(,"method":"tools/call","params":{"name":"ohm","arguments":)";
    out += arguments;
    if (stateless) {
        out += ',';
        out += kStatelessMeta;
    }
    out += "}}\n";
}

}  // namespace

std::string make_requests(std::string_view kind, std::size_t count) {
    std::string out;
    if (kind == "list") {
        constexpr std::string_view kList = "{\"tool\":\"list\"}\n";
        out.reserve(kList.size() * count);
        for (std::size_t i = 0; i < count; ++i) out += kList;
    } else if (kind == "ohm") {
        std::mt19937_64 rng(20240611);
        out.reserve(64 * count);
        for (std::size_t i = 0; i < count; ++i) append_ohm_request(rng, out);
    } else if (kind == "mcp" || kind == "mcp-stateless") {
        const std::string ohm = make_requests("ohm", count);
        out.reserve(ohm.size() * 2 + count * (kind == "mcp" ? 64 : 64 + kStatelessMeta.size()));
        std::size_t start = 0;
        for (std::size_t id = 1; id <= count; ++id) {
            const std::size_t end = ohm.find('\n', start);
            append_tool_call(std::string_view(ohm).substr(start, end - start), id, kind != "mcp", out);
            start = end + 1;
        }
    } else {
        throw std::invalid_argument("unknown request kind: " + std::string(kind));
    }
    return out;
}

std::string session_opening(std::string_view kind) {
    if (kind != "mcp") return {};
    return R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
           R"("capabilities":{},"clientInfo":{"name":"bench","version":"1.0.0"}}})"
           "\n"
           R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
           "\n";
}

}  // namespace tessivo::bench
