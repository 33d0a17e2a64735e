#pragma once
#include <string>

namespace tessivo::window_loader {

// The window module, opened and checked, or why there is none to load.
struct ModuleFile {
    std::string path;     // where it was looked for
    int fd = -1;          // a sealed memory file of its bytes, once they passed every check
    std::string problem;  // why not, when fd is -1
};

// Looks in one place only, found from the program's own file (through
// /proc/self/exe): beside the program when it stands in the folder it was
// built in, else in the private library folder of the installation it
// stands in. Never where an environment variable, the current folder or a
// search path points: outside input must not choose which code runs.
//
// The module is taken only if nobody but root and the user running the
// program can change it: a regular file owned by one of them and writable by
// no one else (its group only when that is its owner's private group with no
// other member), in folders of the same kind up to the installation's root (or
// the build folder), below folders that others cannot rename it out of. And
// it must be this build's own module, as built or as stripped by installing or packaging:
// its digest is built into the program. The digest is taken of a sealed
// copy in memory, the copy that is then loaded, so a planted, damaged,
// foreign or meanwhile rewritten module is refused before any of its code runs.
ModuleFile open_window_module();

}  // namespace tessivo::window_loader
