#include "gui/qt/module_entry.hpp"

#include "cli/texts.hpp"
#include "gui/qt/run.hpp"

// Everything else in the module is hidden; these two are what dlsym finds.
extern "C" [[gnu::visibility("default")]] int tessivo_window_main(int argc, char** argv) {
    return tessivo::gui::qt::run(argc, argv);
}

extern "C" [[gnu::visibility("default")]] const char* tessivo_window_version() {
    // A literal, so the view ends in a NUL.
    return tessivo::cli::kVersion.data();
}
