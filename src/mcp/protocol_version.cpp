#include "mcp/protocol_version.hpp"

#include <algorithm>

namespace tessivo::mcp {

std::string_view negotiate_version(std::string_view requested) {
    for (std::string_view version : kLegacyProtocolVersions) {
        if (version == requested) return version;
    }
    return kLegacyProtocolVersions.front();
}

bool is_stateless_version(std::string_view version) {
    return std::find(kStatelessProtocolVersions.begin(), kStatelessProtocolVersions.end(), version) !=
           kStatelessProtocolVersions.end();
}

bool has_batches(std::string_view version) { return version == "2025-03-26"; }

// Revisions are dates, so their texts sort in time order.
bool reports_bad_arguments_as_tool_errors(std::string_view version) { return version >= "2025-11-25"; }

bool has_icons(std::string_view version) { return version >= "2025-11-25"; }

}  // namespace tessivo::mcp
