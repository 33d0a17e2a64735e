#pragma once
#include <span>
#include <string_view>

namespace tessivo::cli {

enum class Mode { Daemon, Help, Version, Gui };

// Three passes over every argument, program name included: --daemon wins over
// the help flags, which win over the version flags; otherwise the window.
Mode select_mode(std::span<const std::string_view> args);

}  // namespace tessivo::cli
