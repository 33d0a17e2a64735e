// The flat request reader against the general one. Whatever the flat reader
// takes, the general reader reads as an object with the same members, and the
// daemon's reply is the one it gives when the general reader reads the request.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "daemon/dispatch.hpp"
#include "daemon/flat_request.hpp"
#include "daemon/json/reader.hpp"
#include "daemon/request.hpp"

namespace {

using namespace tessivo;
using daemon::Request;
using daemon::RequestMember;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

const json::Object& object_of(const json::ParseResult& parsed, std::string_view text) {
    if (const auto* error = std::get_if<json::ParseError>(&parsed)) {
        fail("the flat reader took a text the general reader refuses", text);
    }
    const json::Object* object = std::get<json::Value>(parsed).as_object();
    if (object == nullptr) fail("the flat reader took a text that is not an object", text);
    return *object;
}

// Every quoted run of a text with no escapes: each key, and each text value.
std::vector<std::string_view> quoted_runs(std::string_view text) {
    std::vector<std::string_view> runs;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        runs.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return runs;
}

void check_same_member(const Request& flat, const Request& general, std::string_view key, std::string_view text) {
    const RequestMember* a = flat.find(key);
    const RequestMember* b = general.find(key);
    if ((a == nullptr) != (b == nullptr)) fail(a ? "key only the flat reader has" : "key the flat reader lost", text);
    if (a == nullptr) return;
    if (a->kind != b->kind) fail("member of another kind", text);
    if (a->kind == RequestMember::Kind::Number &&
        std::bit_cast<std::uint64_t>(a->number) != std::bit_cast<std::uint64_t>(b->number)) {
        std::fprintf(stderr, "%.17g flat, %.17g general\n", a->number, b->number);
        fail("number of another value", text);
    }
    if (a->kind == RequestMember::Kind::Text && a->text != b->text) fail("text of other bytes", text);
}

// The text with the first ASCII byte inside a quoted run written as a \u
// escape: the same request to the general reader, which the flat one leaves.
// Empty when no quoted run holds such a byte.
std::string with_one_escape(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c < 0x80) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            return std::string(text.substr(0, i)) + escape + std::string(text.substr(i + 1));
        }
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Request flat;
    if (!daemon::read_flat_request(text, flat)) return 0;

    const json::ParseResult parsed = json::parse(text);
    const json::Object& object = object_of(parsed, text);
    Request general;
    general.assign(object);
    for (const auto& member : object) check_same_member(flat, general, member.first, text);
    for (std::string_view run : quoted_runs(text)) check_same_member(flat, general, run, text);

    const std::string escaped = with_one_escape(text);
    if (escaped.empty()) return 0;
    Request unused;
    if (daemon::read_flat_request(escaped, unused)) fail("the flat reader took an escape", escaped);
    const json::ParseResult reparsed = json::parse(escaped);
    if (!(object_of(reparsed, escaped) == object)) fail("the escape changed the request", escaped);
    if (daemon::handle_request(text) != daemon::handle_request(escaped)) {
        fail("another reply than the general reader's", text);
    }
    return 0;
}
