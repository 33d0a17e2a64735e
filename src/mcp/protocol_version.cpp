#include "mcp/protocol_version.hpp"

namespace tessivo::mcp {

std::string_view negotiate_version(std::string_view requested) {
    for (std::string_view version : kProtocolVersions) {
        if (version == requested) return version;
    }
    return kProtocolVersions.front();
}

}  // namespace tessivo::mcp
