#include "mcp_session.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "calculator_goldens.hpp"

namespace tessivo::mcp_testing {

namespace {

std::string base64_of_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string data = bytes.str();
    if (data.empty()) throw std::runtime_error("cannot read " + path);
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        for (int shift : {18, 12, 6, 0}) text += kDigits[(n >> shift) & 63];
    }
    if (i < data.size()) {
        const bool two = i + 1 < data.size();
        const unsigned n = (static_cast<unsigned char>(data[i]) << 16) |
                           (two ? static_cast<unsigned char>(data[i + 1]) << 8 : 0);
        text += kDigits[(n >> 18) & 63];
        text += kDigits[(n >> 12) & 63];
        text += two ? kDigits[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

}  // namespace

const std::string& instructions() {
    static const std::string kText = [] {
    const auto& calculators = tessivo::golden::kCalculators;
    // How many, as a word: "Six calculators: ..."
    static constexpr const char* kCounts[] = {"No",    "One",   "Two",    "Three", "Four",   "Five",  "Six",
                                              "Seven", "Eight", "Nine",   "Ten",   "Eleven", "Twelve"};
    std::string text = calculators.size() < std::size(kCounts) ? kCounts[calculators.size()] : std::to_string(calculators.size());
    text += " calculators: ";
    for (std::size_t i = 0; i < calculators.size(); ++i) {
        if (i != 0) text += i + 1 == calculators.size() ? " and " : ", ";
        text.append(calculators[i].title).append(" (").append(calculators[i].tool).append(")");
    }
    return text +
           R"(. Every result is an exact, formatted text (such as \"16 Watts(W)\" or \"$2.50\"): quote it as it )"
           R"(stands rather than computing it again. A result without a defined value carries notes that say why: )"
           R"(pass them on with it. Arguments a tool does not take and unknown model names are refused with the )"
           R"(valid ones named.)";
    }();
    return kText;
}

std::string icons_json() {
    const std::string icons = TESSIVO_SOURCE_DIR "/packaging/icons/";
    return R"([{"mimeType":"image/svg+xml","sizes":["any"],"src":"data:image/svg+xml;base64,)" +
           base64_of_file(icons + "tessivo.svg") +
           R"("},{"mimeType":"image/png","sizes":["48x48"],"src":"data:image/png;base64,)" +
           base64_of_file(icons + "tessivo-48.png") + R"("}])";
}

std::string server_info(const std::string& version, bool with_icons) {
    const std::string icons = with_icons && version >= "2025-11-25" ? R"("icons":)" + icons_json() + "," : "";
    return "{" + icons + R"("name":"tessivo","title":"Tessivo","version":"2.1.0"})";
}

using tessivo::testing::ProcessOptions;
using tessivo::testing::ProcessResult;

std::string mcp_binary() {
    const char* path = std::getenv("TESSIVO_MCP_BIN");
    if (path == nullptr || *path == '\0') throw std::runtime_error("TESSIVO_MCP_BIN is not set");
    return path;
}

std::string initialize_line(const std::string& version, const std::string& id) {
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"initialize","params":{"protocolVersion":")" + version +
           R"(","capabilities":{},"clientInfo":{"name":"pipe-test","version":"1"}}})";
}

ProcessResult run_mcp(const std::vector<std::string>& lines) {
    ProcessOptions options;
    for (const std::string& line : lines) options.input += line + "\n";
    return tessivo::testing::run_process(mcp_binary(), options);
}

ProcessResult run_initialized(const std::vector<std::string>& lines, const std::string& version) {
    std::vector<std::string> all{initialize_line(version),
                                 R"({"jsonrpc":"2.0","method":"notifications/initialized"})"};
    all.insert(all.end(), lines.begin(), lines.end());
    ProcessResult result = run_mcp(all);
    const std::size_t first_end = result.out.find('\n');
    if (first_end == std::string::npos || result.out.find("\"protocolVersion\"") > first_end) {
        throw std::runtime_error("initialize got no response: " + result.out);
    }
    result.out.erase(0, first_end + 1);
    return result;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace tessivo::mcp_testing
