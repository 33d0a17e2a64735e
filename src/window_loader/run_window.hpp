#pragma once

namespace tessivo::window_loader {

// Loads the window module and runs the window until it is closed; the process
// exit status. When the module is missing or refused (see open_window_module)
// or cannot be loaded, writes one line naming the file and the reason to
// standard error and returns 1, as for a window that cannot open.
int run_window(int argc, char** argv);

}  // namespace tessivo::window_loader
