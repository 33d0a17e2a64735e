#include <csignal>
#include <cstdio>
#include <new>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cli/mode.hpp"
#include "cli/texts.hpp"

#if TESSIVO_WITH_DAEMON
#include "daemon/run.hpp"
#endif
#if TESSIVO_WITH_GUI
#include "window_loader/run_window.hpp"
#endif

namespace {

// The whole text or a diagnostic: a help text cut short is worse than none.
int print(std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            std::perror("tessivo: cannot write to standard output");
            return 1;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int run(int argc, char** argv) {
    std::vector<std::string_view> args(argv, argv + argc);
    switch (tessivo::cli::select_mode(args)) {
    case tessivo::cli::Mode::Daemon:
#if TESSIVO_WITH_DAEMON
        tessivo::daemon::run();
        return 0;
#else
        std::fputs("tessivo: daemon mode is not available in this build\n", stderr);
        return 2;
#endif
    case tessivo::cli::Mode::Help:
        return print(tessivo::cli::kHelpText);
    case tessivo::cli::Mode::Version:
        return print(tessivo::cli::kVersionText);
    case tessivo::cli::Mode::Gui:
#if TESSIVO_WITH_GUI
        return tessivo::window_loader::run_window(argc, argv);
#else
        std::fputs("tessivo: the desktop window is not available in this build; run tessivo --daemon\n", stderr);
        return 2;
#endif
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A peer that closes its end only makes writes fail.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Only start-up gets here: once serving, a failed allocation costs one request its reply.
        constexpr std::string_view kOutOfMemory = "tessivo: out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kOutOfMemory.data(), kOutOfMemory.size());
        return 1;
    }
}
