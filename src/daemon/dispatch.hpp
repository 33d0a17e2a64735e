#pragma once
#include <span>
#include <string>
#include <string_view>

#include "daemon/reply.hpp"
#include "daemon/request.hpp"

namespace tessivo::daemon {

// Adds the reply to a read request: that of the tool it names, matched byte
// for byte, or the error of a request that names none.
void dispatch(const Request& request, Reply& reply);

// Answers requests one after another. It keeps only storage between them,
// never anything of a request.
class LineAnswerer {
public:
    // Appends the reply object for one request text (already trimmed). The
    // text is read in place: its escapes are decoded where they stand.
    void answer_request(std::span<char> text, Output& out);
    // Appends the reply line for one input line (without its line feed); a
    // blank line appends nothing. Returns whether a reply was appended.
    bool answer_line(std::span<char> line, Output& out);

private:
    Request request_;
};

// The reply object's text for one request text (already trimmed).
std::string handle_request(std::string_view text);

// LineAnswerer::answer_line for a single line, read from a copy.
bool answer_line(std::string_view line, std::string& out);

}  // namespace tessivo::daemon
