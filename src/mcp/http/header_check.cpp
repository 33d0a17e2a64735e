/*
 * Compares the headers of an HTTP request with the JSON-RPC message in its body and says whether
 * to refuse it or how to answer it. check_headers first settles the era: a request of the newer
 * one goes to check_modern, which tests version, method and target name in that order and stops at
 * the first disagreement. For the older era the version is looked up among the legacy revisions.
 * Either way the outcome is a HeaderVerdict, and no state is kept between calls.
 */
#include "mcp/http/header_check.hpp"

#include <array>
#include <cstdint>

#include "mcp/jsonrpc.hpp"
#include "mcp/protocol_version.hpp"

namespace tessivo::mcp::http {

namespace {

using Kind = Field::Kind;

// The revision the transport page lets a request without the header be
// taken for: 2025-03-26 defined none.
constexpr std::string_view kHeaderlessRevision = "2025-03-26";

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

std::string missing(std::string_view header) { return "Header mismatch: the " + std::string(header) + " header is missing"; }

// The header value is shown as it was sent, still encoded if it came in base64. A body value of
// another kind, such as a number, reads "(none)" just like an absent one.
std::string differs(std::string_view header, std::string_view value, const Field& body) {
    return "Header mismatch: " + std::string(header) + " header value " + quoted(value) + " does not match body value " +
           (body.is(Kind::String) ? quoted(body.text) : std::string("(none)"));
}

// RFC 9110, section 5.5: visible ASCII, space and tab. Anything else must
// come in the base64 form.
bool is_plain_header_value(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte >= 0x7F) return false;
    }
    return true;
}

// Gathers six bits per character and emits a byte whenever eight are held. For "TWE=", T and W
// give 12 bits, so 'M' goes out and 4 stay; E makes 10, so 'a' goes out and 2 stay. Padding may be
// left off: "TWE" decodes alike.
std::optional<std::string> decode_base64(std::string_view text) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=') {
            ++padding;
            continue;
        }
        if (value < 0 || padding > 0) return std::nullopt;
        // Bits already emitted stay in the word until they shift out at the top; count says how
        // many low bits are still pending.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // Six bits left over mean a last group of one character, too little for a byte. Padding must
    // fill the text to a multiple of four: "TWE=" passes, "TWE==" does not.
    if (padding > 2 || (text.size() % 4 != 0 && padding > 0) || count >= 6) return std::nullopt;
    return out;
}

// What Mcp-Name mirrors: params.name of a tool call or prompt, params.uri of a resource read.
const Field* named_target(const MessageFields& message) {
    const std::string_view method = message.method.text;
    if (method == "tools/call" || method == "prompts/get") return &message.name;
    if (method == "resources/read") return &message.uri;
    // Without a target check_modern does not look at Mcp-Name, even if the client sent one.
    return nullptr;
}

// Sets modern, so a caller refusing an older request has to reset it.
HeaderVerdict refused(std::string why, int code = kHeaderMismatch) {
    HeaderVerdict verdict;
    verdict.mismatch = std::move(why);
    verdict.code = code;
    verdict.modern = true;
    return verdict;
}

HeaderVerdict check_modern(const RequestHead& head, const MessageFields& message) {
    const Field& body_version = message.meta_protocol_version;
    // The body's _meta alone can select this era, so the header may well be absent here.
    if (!head.protocol_version) return refused(missing("MCP-Protocol-Version"));
    // A body that names no version is answered as stdio answers it (-32602);
    // one that names another is the mismatch.
    if (body_version.is(Kind::String) && body_version.text != *head.protocol_version) {
        return refused(differs("MCP-Protocol-Version", *head.protocol_version, body_version));
    }
    if (!head.mcp_method) return refused(missing("Mcp-Method"));
    if (*head.mcp_method != message.method.text) return refused(differs("Mcp-Method", *head.mcp_method, message.method));
    if (const Field* target = named_target(message)) {
        if (!head.mcp_name) {
            // With neither the header nor a string in the body there is nothing to compare, and
            // the request passes on to be answered.
            if (target->is(Kind::String)) return refused(missing("Mcp-Name"));
        } else {
            if (!is_plain_header_value(*head.mcp_name)) {
                return refused("Header mismatch: the Mcp-Name header holds bytes a header may not");
            }
            // The bytes were tested in encoded form, so the decoded name may hold others, such as
            // UTF-8 letters.
            const auto name = decode_header_value(*head.mcp_name);
            if (!name) return refused("Header mismatch: the Mcp-Name header is not valid base64");
            if (!target->is(Kind::String) || *name != target->text) {
                return refused(differs("Mcp-Name", *head.mcp_name, *target));
            }
        }
    }
    HeaderVerdict verdict;
    verdict.modern = true;
    // Not a refusal: answer_body uses this to turn the 200 of an error reply into 400.
    verdict.meta_incomplete = !body_version.is(Kind::String) || !message.meta_client_capabilities.is(Kind::Object);
    return verdict;
}

}  // namespace

std::optional<std::string> decode_header_value(std::string_view value) {
    constexpr std::string_view kPrefix = "=?base64?";
    constexpr std::string_view kSuffix = "?=";
    // The length test keeps prefix and suffix from sharing a character: "=?base64?=" has 10, fewer
    // than 9 + 2, and is returned as it stands. Without it the length passed to substr would wrap
    // around.
    if (value.size() < kPrefix.size() + kSuffix.size() || !value.starts_with(kPrefix) || !value.ends_with(kSuffix)) {
        return std::string(value);
    }
    return decode_base64(value.substr(kPrefix.size(), value.size() - kPrefix.size() - kSuffix.size()));
}

HeaderVerdict check_headers(const RequestHead& head, const MessageFields& message) {
    // Only a request is matched against its headers: a notification's are
    // not defined, and a message that is no request gets its error anyway.
    const bool request = message.kind == Kind::Object && message.method.is(Kind::String) && message.id.present();
    // Either side is enough to select the newer era, so a request cannot drop out of it by naming
    // its version in one place only.
    const bool modern = message.meta_protocol_version.present() ||
                        (head.protocol_version && is_stateless_version(*head.protocol_version));
    if (modern) {
        if (request) return check_modern(head, message);
        HeaderVerdict verdict;
        verdict.modern = true;
        return verdict;
    }

    HeaderVerdict verdict;
    const std::string_view version = head.protocol_version.value_or(kHeaderlessRevision);
    for (std::string_view known : kLegacyProtocolVersions) {
        // Takes the view from the list, not from the header, so the verdict does not depend on the
        // request's buffer.
        if (known == version) verdict.session_version = known;
    }
    // initialize names its revision in the body; every later request in the header.
    const bool initialize = message.method.is(Kind::String) && message.method.text == "initialize";
    // An initialize passes with session_version left empty. A batch arrives here as empty fields,
    // so its header alone decides.
    if (verdict.session_version.empty() && !initialize) {
        verdict = refused("Invalid Request: MCP-Protocol-Version " + quoted(version) + " is not a revision this server speaks",
                          jsonrpc::kInvalidRequest);
        verdict.modern = false;
    }
    return verdict;
}

}  // namespace tessivo::mcp::http
