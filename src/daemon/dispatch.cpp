#include "daemon/dispatch.hpp"

#include <array>
#include <utility>

#include "calc/unicode_space.hpp"
#include "daemon/json/event_reader.hpp"
#include "daemon/request_sink.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon {

namespace {

constexpr std::array<std::pair<std::string_view, Handler>, 8> kDispatch{{
    {"list", tools::list},
    {"help", tools::help},
    {"ohm", tools::ohm},
    {"margin", tools::margin},
    {"roi", tools::roi},
    {"token_cost", tools::token_cost},
    {"electricity", tools::electricity},
    {"break_even", tools::break_even},
}};

constexpr std::string_view kMissingTool = "missing \"tool\" field";

}  // namespace

void dispatch(const Request& request, Reply& reply) {
    const std::string_view* tool = request.text("tool");
    if (tool == nullptr) return error_reply(kMissingTool, reply);
    Handler handler = find_handler(*tool);
    if (handler == nullptr) return unknown_tool_reply(*tool, reply);
    handler(request, reply);
}

Handler find_handler(std::string_view tool) {
    for (const auto& [name, handler] : kDispatch) {
        if (name == tool) return handler;
    }
    return nullptr;
}

void LineAnswerer::answer_request(std::span<char> text, std::string& out) {
    Reply reply(out);
    RequestSink sink(request_, text.data() + text.size());
    if (const auto error = json::read(text, sink)) {
        error_reply("invalid JSON: " + error->describe(), reply);
    } else {
        dispatch(request_, reply);
    }
    reply.close();
}

bool LineAnswerer::answer_line(std::span<char> line, std::string& out) {
    const std::string_view trimmed = trim_unicode_space(std::string_view(line.data(), line.size()));
    if (trimmed.empty()) return false;
    answer_request(line.subspan(static_cast<std::size_t>(trimmed.data() - line.data()), trimmed.size()), out);
    out.push_back('\n');
    return true;
}

std::string handle_request(std::string_view text) {
    std::string copy(text);
    std::string out;
    LineAnswerer().answer_request(copy, out);
    return out;
}

bool answer_line(std::string_view line, std::string& out) {
    std::string copy(line);
    return LineAnswerer().answer_line(copy, out);
}

}  // namespace tessivo::daemon
