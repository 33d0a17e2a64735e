#include "daemon/tools.hpp"

namespace tessivo::daemon {

double num_field(const json::Object& request, std::string_view name, double fallback) {
    const json::Value* member = request.find(name);
    if (member == nullptr || !member->is_number()) return fallback;
    return member->number();
}

}  // namespace tessivo::daemon
