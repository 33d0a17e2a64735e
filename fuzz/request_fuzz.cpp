// The two sinks of the one reader against each other. For any text, the
// daemon's request read straight from the text holds what the value tree of
// the same text holds, for every member name a tool reads, and gets the same
// reply; and both see the same error when the text is not JSON.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "daemon/dispatch.hpp"
#include "json/event_reader.hpp"
#include "json/reader.hpp"
#include "daemon/reply.hpp"
#include "daemon/request.hpp"
#include "daemon/request_sink.hpp"

namespace {

using namespace tessivo;
using daemon::Request;
using daemon::RequestMember;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void check_same_members(const Request& direct, const Request& tree, std::string_view text) {
    for (std::size_t i = 0; i < daemon::kMemberCount; ++i) {
        const RequestMember& a = direct.member_at(i);
        const RequestMember& b = tree.member_at(i);
        if (a.kind != b.kind) fail("member of another kind", text);
        if (a.kind == RequestMember::Kind::Number &&
            std::bit_cast<std::uint64_t>(a.number) != std::bit_cast<std::uint64_t>(b.number)) {
            std::fprintf(stderr, "%.17g direct, %.17g tree\n", a.number, b.number);
            fail("number of another value", text);
        }
        if (a.kind == RequestMember::Kind::Text && a.text != b.text) fail("text of other bytes", text);
    }
}

std::string reply_to(const Request& request) {
    daemon::Output out;
    daemon::Reply reply(out);
    daemon::dispatch(request, reply);
    reply.close();
    return std::string(out.view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string direct_text(text);
    Request direct;
    daemon::RequestSink sink(direct, direct_text.data() + direct_text.size());
    const auto direct_error = json::read(direct_text, sink);

    const json::ParseResult parsed = json::parse(text);
    if (const auto* tree_error = std::get_if<json::ParseError>(&parsed)) {
        if (!direct_error || direct_error->describe() != tree_error->describe()) fail("another error", text);
        return 0;
    }
    if (direct_error) fail("an error only the direct request sees", text);

    Request tree;
    const json::Object* object = std::get<json::Value>(parsed).as_object();
    if (object != nullptr) tree.assign(*object);
    if (direct.is_object() != tree.is_object()) fail("not the same kind of document", text);
    if (object == nullptr) return 0;
    check_same_members(direct, tree, text);
    if (reply_to(direct) != reply_to(tree)) fail("another reply", text);
    return 0;
}
