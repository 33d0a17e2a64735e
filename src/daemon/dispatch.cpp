#include "daemon/dispatch.hpp"

#include <array>
#include <utility>

#include "calc/unicode_space.hpp"
#include "daemon/flat_request.hpp"
#include "daemon/json/reader.hpp"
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

void dispatch(const Request& request, Reply& reply) {
    const std::string_view* tool = request.text("tool");
    if (tool == nullptr) return error_reply(kMissingTool, reply);
    Handler handler = find_handler(*tool);
    if (handler == nullptr) return unknown_tool_reply(*tool, reply);
    handler(request, reply);
}

}  // namespace

Handler find_handler(std::string_view tool) {
    for (const auto& [name, handler] : kDispatch) {
        if (name == tool) return handler;
    }
    return nullptr;
}

void LineAnswerer::answer_request(std::string_view text, std::string& out) {
    Reply reply(out);
    if (read_flat_request(text, request_)) {
        dispatch(request_, reply);
    } else {
        // Everything else goes to the general reader, which also words every
        // error. The request views into the parsed value, alive until replied.
        const json::ParseResult parsed = json::parse(text);
        if (const auto* error = std::get_if<json::ParseError>(&parsed)) {
            error_reply("invalid JSON: " + error->describe(), reply);
        } else if (const json::Object* object = std::get<json::Value>(parsed).as_object()) {
            request_.assign(*object);
            dispatch(request_, reply);
        } else {
            error_reply(kMissingTool, reply);
        }
    }
    reply.close();
}

bool LineAnswerer::answer_line(std::string_view line, std::string& out) {
    const std::string_view text = trim_unicode_space(line);
    if (text.empty()) return false;
    answer_request(text, out);
    out.push_back('\n');
    return true;
}

std::string handle_request(std::string_view text) {
    std::string out;
    LineAnswerer().answer_request(text, out);
    return out;
}

bool answer_line(std::string_view line, std::string& out) { return LineAnswerer().answer_line(line, out); }

}  // namespace tessivo::daemon
