#include "request_mix.hpp"

#include <algorithm>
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

// The members as one request line, `tool` at a random place among them.
void append_request(std::mt19937_64& rng, std::string_view tool, std::vector<Member> members, std::string& out) {
    std::string name = "\"";
    name.append(tool).push_back('"');
    members.emplace(members.begin() + static_cast<std::ptrdiff_t>(rng() % (members.size() + 1)), "tool",
                    std::move(name));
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
    append_request(rng, "ohm", std::move(members), out);
}

// All of `names` with a number each, in a random order.
std::vector<Member> numbers_for(std::mt19937_64& rng, std::vector<std::string_view> names) {
    std::shuffle(names.begin(), names.end(), rng);
    std::vector<Member> members;
    for (std::string_view name : names) members.emplace_back(name, some_number(rng));
    return members;
}

// A model name as a peer writes it: the table's spelling, lower case, or now
// and then one the table does not hold.
std::string some_model(std::mt19937_64& rng) {
    static constexpr std::array<std::string_view, 6> kNames = {"GPT-4o",        "GPT-4",          "GPT-3.5 Turbo",
                                                               "Claude 3.5 Sonnet", "Claude 3 Opus", "Claude 3 Haiku"};
    std::string name(kNames[rng() % kNames.size()]);
    switch (rng() % 8) {
        case 0: name = "gemini"; break;
        case 1:
        case 2:
        case 3:
            for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            break;
        default: break;
    }
    name.insert(name.begin(), '"');
    name.push_back('"');
    return name;
}

// One request of each calculator in turn, with varied inputs.
void append_mixed_request(std::mt19937_64& rng, std::size_t index, std::string& out) {
    switch (index % 6) {
        case 0: append_ohm_request(rng, out); break;
        case 1: append_request(rng, "margin", numbers_for(rng, {"cost", "sell"}), out); break;
        case 2: append_request(rng, "roi", numbers_for(rng, {"investment", "revenue"}), out); break;
        case 3: {
            std::vector<Member> members;
            members.emplace_back("model", some_model(rng));
            members.emplace_back("input_tokens", std::to_string(rng() % 5'000'000));
            members.emplace_back("output_tokens", std::to_string(rng() % 2'000'000));
            std::shuffle(members.begin(), members.end(), rng);
            append_request(rng, "token_cost", std::move(members), out);
            break;
        }
        case 4: {
            std::vector<std::string_view> names = {"watts", "hours", "rate"};
            if (rng() % 2 == 0) names.push_back("days");  // else the default, 30
            append_request(rng, "electricity", numbers_for(rng, names), out);
            break;
        }
        default: append_request(rng, "break_even", numbers_for(rng, {"fixed", "price", "variable"}), out); break;
    }
}

constexpr std::string_view kStatelessMeta =
    R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
    R"("io.modelcontextprotocol/clientInfo":{"name":"bench","version":"1.0.0"},)"
    R"("io.modelcontextprotocol/clientCapabilities":{}})";

// The daemon request `line` (without its line feed) as a tools/call of its
// tool, its other members the arguments.
void append_tool_call(std::string_view line, std::size_t id, bool stateless, std::string& out) {
    constexpr std::string_view kTool = R"("tool":")";
    // The tool member and the comma that joins it to the next member, or to
    // the one before when it is last; every line has other members.
    std::string arguments(line);
    const std::size_t at = arguments.find(kTool);
    const std::size_t name_end = arguments.find('"', at + kTool.size());
    const std::string tool = arguments.substr(at + kTool.size(), name_end - at - kTool.size());
    const std::size_t member_size = name_end + 1 - at;
    arguments.erase(arguments[at + member_size] == ',' ? at : at - 1, member_size + 1);
    out += R"({"jsonrpc":"2.0","id":)";
    out += std::to_string(id);
    out += R"(,"method":"tools/call","params":{"name":")";
    out += tool;
    out += R"(","arguments":)";
    out += arguments;
    if (stateless) {
        out += ',';
        out += kStatelessMeta;
    }
    out += "}}\n";
}

// The daemon requests of `daemon_kind` as tools/call messages.
std::string tool_calls(std::string_view daemon_kind, std::size_t count, bool stateless) {
    const std::string requests = make_requests(daemon_kind, count);
    std::string out;
    out.reserve(requests.size() * 2 + count * (64 + (stateless ? kStatelessMeta.size() : 0)));
    std::size_t start = 0;
    for (std::size_t id = 1; id <= count; ++id) {
        const std::size_t end = requests.find('\n', start);
        append_tool_call(std::string_view(requests).substr(start, end - start), id, stateless, out);
        start = end + 1;
    }
    return out;
}

// `count` requests of a method without arguments.
// `params`: members of params besides the _meta of a stateless request.
std::string method_calls(std::string_view method, std::size_t count, bool stateless, std::string_view params = {}) {
    std::string out;
    for (std::size_t id = 1; id <= count; ++id) {
        out += R"({"jsonrpc":"2.0","id":)";
        out += std::to_string(id);
        out += R"(,"method":")";
        out += method;
        out += '"';
        if (stateless || !params.empty()) {
            out += R"(,"params":{)";
            out += params;
            if (stateless) {
                if (!params.empty()) out += ',';
                out += kStatelessMeta;
            }
            out += '}';
        }
        out += "}\n";
    }
    return out;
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
    } else if (kind == "mix") {
        std::mt19937_64 rng(20240612);
        out.reserve(80 * count);
        for (std::size_t i = 0; i < count; ++i) append_mixed_request(rng, i, out);
    } else if (kind == "mcp" || kind == "mcp-stateless") {
        out = tool_calls("ohm", count, kind != "mcp");
    } else if (kind == "mcp-mix" || kind == "mcp-mix-stateless") {
        out = tool_calls("mix", count, kind != "mcp-mix");
    } else if (kind == "mcp-list" || kind == "mcp-list-stateless") {
        out = method_calls("tools/list", count, kind != "mcp-list");
    } else if (kind == "mcp-discover") {
        out = method_calls("server/discover", count, true);
    } else if (kind == "mcp-card" || kind == "mcp-card-stateless") {
        // One card (14.3 KB), read again and again, as a host may fetch it for each call.
        out = method_calls("resources/read", count, kind != "mcp-card", R"("uri":"ui://tessivo/ohm")");
    } else {
        throw std::invalid_argument("unknown request kind: " + std::string(kind));
    }
    return out;
}

std::string session_opening(std::string_view kind) {
    if (kind != "mcp" && kind != "mcp-mix" && kind != "mcp-list" && kind != "mcp-card") return {};
    return R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
           R"("capabilities":{},"clientInfo":{"name":"bench","version":"1.0.0"}}})"
           "\n"
           R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
           "\n";
}

}  // namespace tessivo::bench
