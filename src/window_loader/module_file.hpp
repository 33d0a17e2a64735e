#pragma once
#include <string>

namespace tessivo::window_loader {

// The window module's file, or why there is none to load.
struct ModuleFile {
    std::string path;     // empty when none was found
    std::string problem;  // why, when none was found
};

// Looks only where the program's own file is (through /proc/self/exe): first
// in the package's private library folder, as installed, then beside the
// executable, as built. Never where an environment variable, the current
// directory or a search path points: outside input must not choose which code
// the program runs.
ModuleFile find_window_module();

}  // namespace tessivo::window_loader
