#include "window_loader/run_window.hpp"

#include <cstdio>
#include <dlfcn.h>
#include <string>

#include "cli/texts.hpp"
#include "gui/qt/module_entry.hpp"
#include "window_loader/module_file.hpp"

namespace tessivo::window_loader {

namespace {

int cannot_open(std::string reason) {
    // One line, whatever a path or the dynamic loader's message holds.
    for (char& c : reason) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
    }
    std::fprintf(stderr, "tessivo: cannot open the window: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int run_window(int argc, char** argv) {
    const ModuleFile module_file = find_window_module();
    if (module_file.path.empty()) return cannot_open(module_file.problem);
    const std::string& path = module_file.path;

    // Every symbol bound now: a part that does not fit fails here with its
    // reason, not half-way through the window. It stays loaded until the
    // process ends, since Qt's exit handlers live in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return cannot_open(std::string("cannot load the window module: ") + ::dlerror());

    auto* window_main = reinterpret_cast<decltype(&tessivo_window_main)>(::dlsym(module, gui::qt::kWindowMainSymbol));
    auto* version = reinterpret_cast<decltype(&tessivo_window_version)>(::dlsym(module, gui::qt::kWindowVersionSymbol));
    if (!window_main || !version) return cannot_open(path + " is not a window module of tessivo");
    if (version() != cli::kVersion) {
        return cannot_open(path + " is the window module of tessivo " + version() + ", not of " +
                           std::string(cli::kVersion));
    }
    return window_main(argc, argv);
}

}  // namespace tessivo::window_loader
