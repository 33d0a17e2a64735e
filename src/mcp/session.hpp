#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "daemon/gathered_output.hpp"
#include "mcp/jsonrpc.hpp"
#include "mcp/kept_id.hpp"
#include "mcp/message.hpp"
#include "mcp/outcome.hpp"
#include "mcp/remembered_meta.hpp"

namespace tessivo::mcp {

// One process's clients: each message goes to its era, the session opened
// by `initialize` (its negotiated version is the only state kept) or the
// requests that name their version in _meta and need none.
class Session {
public:
    Session() = default;
    // For a transport without sessions: as if `initialize` had opened this
    // one at `version` (empty: not yet), while a further initialize is
    // answered as the first one would be.
    static Session without_handshake(std::string_view version) {
        Session session;
        session.protocol_version_ = version;
        session.reopens_ = true;
        return session;
    }

    // Appends the answer to one message text, trimmed and not blank: a
    // response line, the array line of a batch's responses, or nothing for
    // notifications and for responses the peer sends. The text is read in
    // place: its escapes are decoded where they stand.
    void answer(std::span<char> text, std::string& out);
    // The same, the bytes of a constant result (tools/list, server/discover)
    // placed by reference rather than copied.
    void answer(std::span<char> text, daemon::GatheredOutput& out);

    bool initialized() const { return !protocol_version_.empty(); }
    // The id of the one request that answer() was answering when it threw,
    // for the response saying memory ran out, handed out once; empty for a
    // batch, when no id was read, or when answer() did not throw.
    KeptId take_answering() { return std::exchange(answering_, KeptId{}); }

private:
    // `gathered`, when given, is what `out` is the text of.
    void answer_into(std::span<char> text, std::string& out, daemon::GatheredOutput* gathered);
    void answer_message(std::span<char> text, std::string& out, daemon::GatheredOutput* gathered);
    // Appends the response to one message, if it gets one; returns whether it did.
    bool respond(const MessageFields& message, bool in_batch, std::string& out, daemon::GatheredOutput* gathered);
    Outcome dispatch(const MessageFields& message, std::string_view method, bool in_batch);
    Outcome initialize(const MessageFields& message);
    // The kept bytes of the tools/list result for the session's version.
    std::string_view tools_list();

    std::string_view protocol_version_;  // of the session; empty until `initialize` is answered
    Field answering_id_;  // of the message answer() is answering, viewing into its text
    KeptId answering_;    // that id, kept when answer() throws
    bool reopens_ = false;                // whether initialize is answered again
    MessageFields fields_;  // of the message being read, reused by each
    RememberedMeta meta_;   // the last _meta read, taken again when it comes again
    // The tools/list result of the version it was looked up for, found
    // again only when the version changed: looking it up for each request
    // cost a session's tools/list 5% of its instructions.
    std::string_view tools_list_;
    std::string_view tools_list_version_;
};

}  // namespace tessivo::mcp
