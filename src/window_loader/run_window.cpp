#include "window_loader/run_window.hpp"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "cli/window_error.hpp"
#include "gui/qt/module_entry.hpp"
#include "window_loader/module_file.hpp"

namespace tessivo::window_loader {

namespace {

int cannot_open(const std::string& reason) {
    std::fputs(cli::window_error_line(reason).c_str(), stderr);
    return 1;
}

// The loader's message with the descriptor's name put back to the file's.
std::string loader_message(const std::string& fd_path, const std::string& path) {
    std::string message = ::dlerror();
    if (message.rfind(fd_path, 0) == 0) message.replace(0, fd_path.size(), path);
    return message;
}

}  // namespace

int run_window(int argc, char** argv) {
    const ModuleFile module = open_window_module();
    if (module.fd < 0) return cannot_open(module.problem);

    // Loaded from the sealed copy that was digested, so the bytes checked are
    // the bytes run. Every symbol is bound now: a part that does not fit fails
    // here with its reason, not half-way through the window. It stays loaded
    // until the process ends, since Qt's exit handlers live in it.
    const std::string fd_path = "/proc/self/fd/" + std::to_string(module.fd);
    void* handle = ::dlopen(fd_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(module.fd);
    if (!handle) return cannot_open("cannot load the window module: " + loader_message(fd_path, module.path));

    auto* window_main = reinterpret_cast<decltype(&tessivo_window_main)>(::dlsym(handle, gui::qt::kWindowMainSymbol));
    if (!window_main) return cannot_open(module.path + " has no window to open");
    return window_main(argc, argv);
}

}  // namespace tessivo::window_loader
