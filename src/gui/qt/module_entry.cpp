#include "gui/qt/module_entry.hpp"

#include "gui/qt/run.hpp"

// Everything else in the module is hidden; this is what dlsym finds.
extern "C" [[gnu::visibility("default")]] int tessivo_window_main(int argc, char** argv) {
    return tessivo::gui::qt::run(argc, argv);
}
