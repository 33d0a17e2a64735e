#pragma once
#include <string_view>

#include "daemon/request.hpp"

namespace tessivo::daemon {

// Reads the usual request without building a value tree: one object whose
// members are numbers, texts without escapes, true, false or null. Returns
// false for any other text, valid or not, and the general reader decides.
bool read_flat_request(std::string_view text, Request& out);

}  // namespace tessivo::daemon
