#pragma once
#include <string_view>

#include "version.hpp"

namespace tessivo::cli {

inline constexpr std::string_view kHelpText =
    "Tessivo v" TESSIVO_VERSION " \u2014 Calculator Suite\n"
    "\n"
    "USAGE:\n"
    "  tessivo              GUI mode (default)\n"
    "  tessivo --daemon     Daemon mode (stdin/stdout JSON)\n"
    "  tessivo --help       Show this help\n"
    "  tessivo --version    Show version\n"
    "\n"
    "DAEMON PROTOCOL (one JSON object per line):\n"
    "  {\"tool\":\"list\"}                  List available tools\n"
    "  {\"tool\":\"help\",\"name\":\"ohm\"}     Tool parameter docs\n"
    "  {\"tool\":\"ohm\",\"current\":2,\"resistance\":4}  Calculate\n"
    "\n"
    "FEATURE FLAGS:\n"
    "  gui    \u2014 Qt 6 desktop GUI (default)\n"
    "  daemon \u2014 stdin/stdout JSON API (default)\n"
    "\n"
    "SLIM DAEMON-ONLY BUILD:\n"
    "  cmake --preset slim && cmake --build --preset slim && build/slim/tessivo --daemon\n";

inline constexpr std::string_view kVersionText = "tessivo v" TESSIVO_VERSION "\n";

}  // namespace tessivo::cli
