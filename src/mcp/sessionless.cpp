#include "mcp/sessionless.hpp"

#include "mcp/protocol_version.hpp"
#include "mcp/session.hpp"

namespace tessivo::mcp {

void answer_without_session(std::span<char> text, std::string_view version, std::string& out) {
    // The session keeps a view of its version: the table's own text outlives it.
    std::string_view opened;
    for (std::string_view known : kLegacyProtocolVersions) {
        if (known == version) opened = known;
    }
    Session session = Session::without_handshake(opened);
    session.answer(text, out);
}

}  // namespace tessivo::mcp
