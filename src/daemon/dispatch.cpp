#include "daemon/dispatch.hpp"

#include "calc/unicode_space.hpp"
#include "json/event_reader.hpp"
#include "daemon/request_sink.hpp"
#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"

namespace tessivo::daemon {

void dispatch(const Request& request, Reply& reply) {
    const RequestMember& tool = request.member_at(kRequestToolMember);
    if (tool.kind != RequestMember::Kind::Text) return error_reply("missing \"tool\" field", reply);
    if (tool.text == "list") return list_reply(reply);
    if (tool.text == "help") {
        const RequestMember& name = request.member_at(kRequestNameMember);
        return help_reply(name.kind == RequestMember::Kind::Text ? name.text : std::string_view(), reply);
    }
    if (const Tool* calculator = find_tool(tool.text)) {
        return calculator_reply(static_cast<std::size_t>(calculator - tool_catalogue.data()), request, reply);
    }
    unknown_tool_reply(tool.text, reply);
}

void LineAnswerer::answer_request(std::span<char> text, Output& out) {
    Reply reply(out);
    RequestSink sink(request_, text.data() + text.size());
    if (const auto error = json::read(text, sink)) {
        error_reply("invalid JSON: " + error->describe(), reply);
    } else {
        dispatch(request_, reply);
    }
    reply.close();
}

bool LineAnswerer::answer_line(std::span<char> line, Output& out) {
    const std::string_view trimmed = trim_unicode_space(std::string_view(line.data(), line.size()));
    if (trimmed.empty()) return false;
    answer_request(line.subspan(static_cast<std::size_t>(trimmed.data() - line.data()), trimmed.size()), out);
    out.push_back('\n');
    return true;
}

std::string handle_request(std::string_view text) {
    std::string copy(text);
    Output out;
    LineAnswerer().answer_request(copy, out);
    return std::string(out.view());
}

bool answer_line(std::string_view line, std::string& out) {
    std::string copy(line);
    Output written;
    const bool answered = LineAnswerer().answer_line(copy, written);
    out.append(written.view());
    return answered;
}

}  // namespace tessivo::daemon
