#include "mcp/response_writer.hpp"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "json/writer.hpp"
#include "mcp/constant_results.hpp"

namespace tessivo::mcp {

namespace {

using Kind = Field::Kind;

// Writes at the end of `out` through a pointer: the string grows once by a
// bound on what is written, and is cut to what was written at the end, as the
// JSON writer does; nothing in between allocates.
class Tail {
public:
    Tail(std::string& out, std::size_t bound) : out_(out) {
        const std::size_t start = out.size();
        out.resize(start + bound);
        p_ = out.data() + start;
    }
    Tail(const Tail&) = delete;
    Tail& operator=(const Tail&) = delete;
    ~Tail() {
        assert(p_ <= out_.data() + out_.size());  // the bound held
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
    }

    void put(std::string_view bytes) {
        std::memcpy(p_, bytes.data(), bytes.size());
        p_ += bytes.size();
    }
    // A text's bytes as JSON escapes them, without quotes.
    void escaped(std::string_view text) { p_ = json::write_string_content(p_, text); }

    static constexpr std::size_t escaped_bound(std::string_view text) { return text.size() * json::kMaxEscapeBytes; }

private:
    std::string& out_;
    char* p_;
};

// The id as it was read, and the version, in key order before "result":
// a string re-escaped, a number as its literal, an id never read left out.
constexpr std::string_view kOpenStringId = R"({"id":")";
constexpr std::string_view kCloseStringId = R"(",)";
constexpr std::string_view kVersionAndResult = R"("jsonrpc":"2.0","result":)";
std::size_t id_bound(const Field& id) {
    return kOpenStringId.size() + Tail::escaped_bound(id.text) + kCloseStringId.size() + kVersionAndResult.size();
}

void put_id(const Field& id, Tail& tail) {
    if (id.is(Kind::String)) {
        tail.put(kOpenStringId);
        tail.escaped(id.text);
        tail.put(kCloseStringId);
    } else if (id.is(Kind::Number)) {
        tail.put(R"({"id":)");
        tail.put(id.text);
        tail.put(",");
    } else {
        tail.put("{");
    }
    tail.put(kVersionAndResult);
}

// The pieces of a tool result around its texts, for each era. Their bounds
// only count what they add: the texts are counted on their own.
constexpr std::string_view kOpenItem = R"({"content":[{"text":")";
constexpr std::string_view kOpenStatelessMeta = R"({"_meta":)";
constexpr std::string_view kAfterMeta = R"(,"content":[{"text":")";
constexpr std::string_view kCloseItem = R"(","type":"text"})";
constexpr std::string_view kNextItem = R"(,{"text":")";
constexpr std::string_view kNoteSeparator = R"(\n)";  // a line feed, escaped
constexpr std::string_view kAfterContent = "]";
constexpr std::string_view kIsError = R"(,"isError":true)";
constexpr std::string_view kResultType = R"(,"resultType":"complete")";
constexpr std::string_view kStructured = R"(,"structuredContent":)";
constexpr std::size_t kPiecesBound = 160;
static_assert(kPiecesBound >= kOpenItem.size() + kOpenStatelessMeta.size() + kAfterMeta.size() + 2 * kCloseItem.size() +
                                   kNextItem.size() + kAfterContent.size() + kIsError.size() + kResultType.size() +
                                   kStructured.size() + 2);

// The result object's start and its first text item's opening quote: `meta`
// is the _meta of a result without a handshake, empty for a session's.
void open_content(std::string_view meta, Tail& tail) {
    if (!meta.empty()) {
        tail.put(kOpenStatelessMeta);
        tail.put(meta);
        tail.put(kAfterMeta);
    } else {
        tail.put(kOpenItem);
    }
}

std::string_view meta_of(bool stateless) { return stateless ? stateless_meta_json() : std::string_view(); }

// The end of a member's value in a reply object whose values are texts or
// arrays of texts, starting at its first byte.
std::size_t skip_value(std::string_view reply, std::size_t at) {
    const auto skip_text = [&](std::size_t i) {
        for (++i; reply[i] != '"'; ++i) {
            if (reply[i] == '\\') ++i;
        }
        return i + 1;
    };
    if (reply[at] == '"') return skip_text(at);
    // An array of texts.
    std::size_t i = at + 1;
    while (reply[i] != ']') i = reply[i] == '"' ? skip_text(i) : i + 1;
    return i + 1;
}

// The reply with "notes" among its members in key order, into `with_notes`.
void insert_notes(std::string_view reply, std::span<const std::string_view> notes, std::string& with_notes) {
    constexpr std::string_view kKey = "notes";
    // Where the first member whose key comes after "notes" begins, or the closing brace.
    std::size_t at = 1;
    while (reply[at] == '"') {
        const std::size_t key_end = reply.find('"', at + 1);
        if (reply.substr(at + 1, key_end - at - 1) > kKey) break;
        at = skip_value(reply, key_end + 2);
        if (reply[at] == ',') ++at;
    }
    with_notes.assign(reply.substr(0, at));
    const bool last = reply[at] == '}';
    if (last && at > 1) with_notes += ',';
    with_notes += R"("notes":[)";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i != 0) with_notes += ',';
        // Into room made first, as the tail is written: appending escapes one
        // character at a time cost more than the rest of the notes.
        const std::size_t start = with_notes.size();
        with_notes.resize(start + Tail::escaped_bound(notes[i]) + 2);
        char* p = with_notes.data() + start;
        *p++ = '"';
        p = json::write_string_content(p, notes[i]);
        *p++ = '"';
        with_notes.resize(static_cast<std::size_t>(p - with_notes.data()));
    }
    with_notes += ']';
    if (!last) with_notes += ',';
    with_notes.append(reply.substr(at));
}

void write_tool_reply(const Field& id, const ToolReply& reply, std::string& out) {
    std::string_view structured = reply.reply;
    std::size_t notes_bound = 0;
    if (!reply.notes.empty()) {
        // Kept from call to call, on the server's one thread.
        static std::string with_notes;
        insert_notes(reply.reply, reply.notes, with_notes);
        structured = with_notes;
        for (std::string_view note : reply.notes) notes_bound += Tail::escaped_bound(note) + kNoteSeparator.size();
    }
    // The text content as the calculator wrote it, unless notes changed the JSON.
    const bool text_given = reply.notes.empty() && !reply.text.empty();
    const std::size_t text_bound = text_given ? reply.text.size() : Tail::escaped_bound(structured);
    const std::string_view meta = meta_of(reply.stateless);
    Tail tail(out, id_bound(id) + kPiecesBound + meta.size() + text_bound + structured.size() + notes_bound);
    put_id(id, tail);
    open_content(meta, tail);
    if (text_given) {
        tail.put(reply.text);
    } else {
        tail.escaped(structured);
    }
    tail.put(kCloseItem);
    if (!reply.notes.empty()) {
        tail.put(kNextItem);
        for (std::size_t i = 0; i < reply.notes.size(); ++i) {
            if (i != 0) tail.put(kNoteSeparator);
            tail.escaped(reply.notes[i]);
        }
        tail.put(kCloseItem);
    }
    tail.put(kAfterContent);
    if (reply.stateless) tail.put(kResultType);
    tail.put(kStructured);
    tail.put(structured);
    tail.put("}}");
}

void write_tool_error(const Field& id, const ToolError& error, std::string& out) {
    const std::string_view meta = meta_of(error.stateless);
    Tail tail(out, id_bound(id) + kPiecesBound + meta.size() + Tail::escaped_bound(error.text));
    put_id(id, tail);
    open_content(meta, tail);
    tail.escaped(error.text);
    tail.put(kCloseItem);
    tail.put(kAfterContent);
    tail.put(kIsError);
    if (error.stateless) tail.put(kResultType);
    tail.put("}}");
}

}  // namespace

void write_written_result(const Field& id, std::string_view result, std::string& out,
                          daemon::GatheredOutput* gathered) {
    {
        Tail tail(out, id_bound(id));
        put_id(id, tail);
    }
    // Appended, not copied into room made first: a long result would be
    // written twice, once as the zeros that make the room.
    if (gathered != nullptr) {
        gathered->keep(result);
    } else {
        out.append(result);
    }
    out += '}';
}

void write_response(const Field& id, const Outcome& outcome, std::string& out, daemon::GatheredOutput* gathered) {
    std::visit(
        [&](const auto& written) {
            using Written = std::decay_t<decltype(written)>;
            if constexpr (std::is_same_v<Written, json::Value>) {
                jsonrpc::write_result(id, written, out);
            } else if constexpr (std::is_same_v<Written, WrittenResult>) {
                write_written_result(id, written.json, out, gathered);
            } else if constexpr (std::is_same_v<Written, ToolReply>) {
                write_tool_reply(id, written, out);
            } else if constexpr (std::is_same_v<Written, ToolError>) {
                write_tool_error(id, written, out);
            } else {
                jsonrpc::write_error(id, written, out);
            }
        },
        outcome);
}

}  // namespace tessivo::mcp
