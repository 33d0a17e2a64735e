#include "mcp/sessionless.hpp"

#include <new>

#include "mcp/protocol_version.hpp"
#include "mcp/session.hpp"

namespace tessivo::mcp {

void answer_without_session(std::span<char> text, std::string_view version, std::string& out, KeptId& answering) {
    // The session keeps a view of its version: the table's own text outlives it.
    std::string_view opened;
    for (std::string_view known : kLegacyProtocolVersions) {
        if (known == version) opened = known;
    }
    Session session = Session::without_handshake(opened);
    try {
        session.answer(text, out);
    } catch (const std::bad_alloc&) {
        answering = session.take_answering();
        throw;
    }
}

}  // namespace tessivo::mcp
