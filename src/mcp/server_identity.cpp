#include "mcp/server_identity.hpp"

namespace tessivo::mcp {

json::Object server_info() {
    json::Object info;
    info.set("name", json::Value(kServerName));
    info.set("version", json::Value(kServerVersion));
    return info;
}

}  // namespace tessivo::mcp
