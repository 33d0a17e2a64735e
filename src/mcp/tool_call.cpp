#include "mcp/tool_call.hpp"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "daemon/catalogue.hpp"
#include "daemon/tools.hpp"
#include "json/event_reader.hpp"
#include "mcp/protocol_version.hpp"
#include "mcp/tool_arguments.hpp"

namespace tessivo::mcp {

namespace {

using Kind = Field::Kind;

// The text of a calculator's error reply, {"error":TEXT}, unescaped where it
// stands; the reply is read by the one grammar, as any JSON text is.
class ErrorTextSink {
public:
    std::string_view text;

    void key(std::string_view) {}
    void string(std::string_view value) { text = value; }
    void begin_object() {}
    void end_object() {}
    void begin_array() {}
    void end_array() {}
    void number(const json::Number&, std::string_view) {}
    void boolean(bool) {}
    void null() {}
};

// A success reply is told from an error reply by its first key, and the
// response writer adds "notes" to it: no result may take either name.
constexpr bool no_result_named(std::string_view name) {
    for (const daemon::Tool& tool : daemon::tool_catalogue) {
        for (const daemon::ToolOutput& output : tool.outputs) {
            if (output.name == name) return false;
        }
    }
    return true;
}
static_assert(no_result_named("error") && no_result_named("notes"), "no result is called error or notes");

// Each note as one text, kept until the next call's: a note on a result
// names it before the calculator's text.
std::span<const std::string_view> note_texts(const Notes& notes) {
    static std::array<std::string_view, Notes::kMaxNotes> texts;
    static std::array<std::string, Notes::kMaxNotes> joined;
    std::size_t n = 0;
    for (const NoteText& note : notes) {
        if (note.subject.empty()) {
            texts[n] = note.text;
        } else {
            joined[n].assign(note.subject).append(note.text);
            texts[n] = joined[n];
        }
        ++n;
    }
    return std::span(texts).first(n);
}

jsonrpc::Error invalid_params(std::string message, std::string_view subject = {}) {
    return {jsonrpc::kInvalidParams, std::move(message), subject};
}

}  // namespace

Outcome call_tool(const MessageFields& message, std::string_view version) {
    if (!message.params.present()) return invalid_params("Invalid params: tools/call needs params with a tool name");
    if (!message.name.is(Kind::String)) return invalid_params("Invalid params: name must be a string");
    const std::string_view name = message.name.text;

    // Only the calculators are tools here; list and help are the daemon's own.
    const daemon::Tool* tool = daemon::find_tool(name);
    if (tool == nullptr) return invalid_params("Unknown tool: ", name);

    if (message.arguments.present() && !message.arguments.is(Kind::Object)) {
        return invalid_params("Invalid params: arguments must be an object");
    }
    const daemon::Request& arguments = message.argument_members;
    // A repeated member is no problem: the later counts, as for the daemon.
    if (!arguments_fit(*tool, message)) [[unlikely]] {
        if (std::string problems = argument_problems(*tool, message); !problems.empty()) {
            if (reports_bad_arguments_as_tool_errors(version)) return ToolError{std::move(problems)};
            return invalid_params(std::move(problems));
        }
    }

    // Kept from call to call, on the server's one thread: a calculator's
    // reply is short, and then takes no allocation. The calculator writes
    // the reply's text content beside it, from pieces escaped when building.
    static daemon::Output reply_text;
    static daemon::Output content_text;
    reply_text.clear();
    content_text.clear();
    daemon::Reply reply(reply_text);
    daemon::ReplyFacts facts;
    daemon::calculator_reply_and_text(static_cast<std::size_t>(tool - daemon::tool_catalogue.data()), arguments,
                                      reply, content_text, &facts);
    reply.close();
    // Priced as another model, a result would be a confident wrong answer:
    // a failed call in every revision, since the name has the right type.
    if (facts.unmatched_choice) return ToolError{choice_refusal(*tool, arguments)};
    // An error reply does not match the tool's output schema, so it travels
    // as the text of a failed call only.
    constexpr std::string_view kErrorReply = R"({"error":)";
    if (reply_text.view().starts_with(kErrorReply)) {
        // Read where it stands: the reply's bytes are ours to change.
        ErrorTextSink sink;
        static_cast<void>(json::read(std::span<char>(reply_text.room(0) - reply_text.size(), reply_text.size()), sink));
        return ToolError{std::string(sink.text)};
    }
    ToolReply result{reply_text.view(), {}, false, content_text.view()};
    if (!facts.notes.empty()) result.notes = note_texts(facts.notes);
    return result;
}

}  // namespace tessivo::mcp
