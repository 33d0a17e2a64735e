#include "window_loader/module_file.hpp"

#include <filesystem>
#include <system_error>

namespace tessivo::window_loader {

ModuleFile find_window_module() {
    namespace fs = std::filesystem;
    std::error_code error;
    // A program file replaced while it runs reads as "path (deleted)"; its folder still holds.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {"", "cannot find the program's own file through /proc/self/exe: " + error.message()};

    const fs::path folder = program.parent_path();
    const fs::path installed = (folder / TESSIVO_WINDOW_MODULE_DIR / TESSIVO_WINDOW_MODULE_FILE).lexically_normal();
    const fs::path built = folder / TESSIVO_WINDOW_MODULE_FILE;
    for (const fs::path& candidate : {installed, built}) {
        if (fs::exists(candidate, error)) return {candidate.string(), ""};
    }
    return {"", "the window module is not installed: neither " + installed.string() + " nor " + built.string() +
                    " exists"};
}

}  // namespace tessivo::window_loader
