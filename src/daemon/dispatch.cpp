#include "daemon/dispatch.hpp"

#include <array>
#include <utility>

#include "calc/unicode_space.hpp"
#include "daemon/json/reader.hpp"
#include "daemon/json/writer.hpp"
#include "daemon/reply.hpp"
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

}  // namespace

Handler find_handler(std::string_view tool) {
    for (const auto& [name, handler] : kDispatch) {
        if (name == tool) return handler;
    }
    return nullptr;
}

json::Object handle_request(std::string_view text) {
    json::ParseResult parsed = json::parse(text);
    if (const auto* error = std::get_if<json::ParseError>(&parsed)) {
        return error_reply("invalid JSON: " + error->describe());
    }
    const json::Object* request = std::get<json::Value>(parsed).as_object();
    const json::Value* tool = request ? request->find("tool") : nullptr;
    const std::string* name = tool ? tool->as_string() : nullptr;
    if (name == nullptr) return error_reply("missing \"tool\" field");

    Handler handler = find_handler(*name);
    if (handler == nullptr) return unknown_tool_reply(*name);
    return handler(*request);
}

bool answer_line(std::string_view line, std::string& out) {
    const std::string_view text = trim_unicode_space(line);
    if (text.empty()) return false;
    json::write(handle_request(text), out);
    out.push_back('\n');
    return true;
}

}  // namespace tessivo::daemon
