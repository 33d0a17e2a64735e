#include "mcp_session.hpp"

#include <cstdlib>
#include <stdexcept>

namespace tessivo::mcp_testing {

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
