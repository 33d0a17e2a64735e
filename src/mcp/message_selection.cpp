#include "mcp/message_selection.hpp"

#include <array>

#include "daemon/request_members.hpp"

namespace tessivo::mcp {

namespace {

using Field = json::Selection::Field;

// A number, text or literal as it is; an array or object only as its kind.
constexpr json::Selection kScalar{};

constexpr auto kArgumentFields = [] {
    std::array<Field, daemon::kMemberCount> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = Field{daemon::kMemberNames[i], &kScalar};
    return fields;
}();
constexpr json::Selection kArguments{kArgumentFields};

constexpr Field kParamsFields[] = {
    {"protocolVersion", &kScalar},
    {"name", &kScalar},
    {"arguments", &kArguments},
    {"cursor", &kScalar},
};
constexpr json::Selection kParams{kParamsFields};

constexpr Field kMessageFields[] = {
    {"jsonrpc", &kScalar}, {"id", &kScalar},     {"method", &kScalar},
    {"params", &kParams},  {"result", &kScalar}, {"error", &kScalar},
};
constexpr json::Selection kMessage{kMessageFields};

}  // namespace

const json::Selection& message_selection() { return kMessage; }

}  // namespace tessivo::mcp
