#pragma once
#include <optional>
#include <string>

namespace tessivo::gui::qt {

// Why no window can be opened, found out before Qt starts: when none of its
// platform plugins comes up, Qt aborts the process. Looks at the display
// variables Qt itself reads and tries to reach the X server or the Wayland
// compositor they name. Nothing when a display is reachable or when Qt is
// asked for a platform this check does not know (Qt then decides).
std::optional<std::string> display_problem();

}  // namespace tessivo::gui::qt
