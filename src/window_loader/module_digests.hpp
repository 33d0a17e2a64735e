#pragma once
#include <span>
#include <string_view>

namespace tessivo::window_loader {

// The SHA-256 of this build's window module as built, as stripped by
// installing and as stripped by packaging, in lower-case hexadecimal; the build writes them from the
// module itself, so the program accepts no other.
extern const std::span<const std::string_view> kModuleDigests;

}  // namespace tessivo::window_loader
