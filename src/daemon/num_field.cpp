#include "daemon/tools.hpp"

namespace tessivo::daemon {

double num_field(const Request& request, std::string_view name, double fallback) {
    const RequestMember* member = request.find(name);
    if (member == nullptr || member->kind != RequestMember::Kind::Number) return fallback;
    return member->number;
}

}  // namespace tessivo::daemon
