/*
 * Runs the built program with different command lines and compares its standard output, standard
 * error and exit code with fixed texts. Most tests build their options through with_args, which
 * removes the display variables so that a start in GUI mode does not depend on the machine. Daemon
 * runs also get one list request as input and must exit with 0 once it ends. The last test sets up
 * its own options, because it selects the daemon through the program's name instead of an
 * argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "calculator_goldens.hpp"
#include "subprocess.hpp"

namespace {

using tessivo::testing::ProcessOptions;
using tessivo::testing::run_process;
using tessivo::testing::tessivo_binary;

// The three hex escapes are the UTF-8 bytes of a long dash. The space after them matters: a hex
// digit there would be read as part of the last escape.
constexpr const char* kHelp =
    "Tessivo v2.1.0 \xE2\x80\x94 Calculator Suite\n"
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
    "  gui    \xE2\x80\x94 Qt 6 desktop GUI (default)\n"
    "  daemon \xE2\x80\x94 stdin/stdout JSON API (default)\n"
    "\n"
    "SLIM DAEMON-ONLY BUILD:\n"
    "  cmake --preset slim && cmake --build --preset slim && build/slim/tessivo --daemon\n";

// Expected on standard error, which leaves standard output to the JSON replies.
constexpr const char* kDaemonBanner =
    "Tessivo daemon v2.1.0 \xE2\x80\x94 stdin/stdout JSON\n"
    "  {\"tool\":\"list\"}           available tools\n"
    "  {\"tool\":\"help\",\"name\":\"ohm\"}  parameter docs\n"
    "  {\"tool\":\"ohm\",...}         run a calculation\n";

ProcessOptions with_args(std::vector<std::string> args) {
    ProcessOptions options;
    options.args = std::move(args);
    // GUI mode must find no display here, whatever the test machine has.
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return options;
}

TEST(CommandLine, HelpAndVersionTextsAreExact) {
    // Help wins over version even when it comes second, and unknown words around it are ignored.
    for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--version", "--help"}, {"x", "-h", "y"}}) {
        auto result = run_process(tessivo_binary(), with_args(args));
        EXPECT_EQ(result.out, kHelp) << args[0];
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_code, 0);
    }
    for (auto args : std::vector<std::vector<std::string>>{{"--version"}, {"-v"}, {"word", "--version", "other"}}) {
        auto result = run_process(tessivo_binary(), with_args(args));
        EXPECT_EQ(result.out, "tessivo v2.1.0\n") << args[0];
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_code, 0);
    }
}

// Checks the constant itself without starting the program, so an edit that drops a line or the
// final newline is noticed.
TEST(CommandLine, HelpHasNineteenLines) {
    std::string help = kHelp;
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 19);
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, DaemonWinsWhereverItStands) {
    // Even "--" does not end the search for --daemon.
    for (auto args : std::vector<std::vector<std::string>>{{"--help", "--daemon"}, {"--", "--daemon"}, {"-v", "--daemon", "-h"}}) {
        auto options = with_args(args);
        options.input = "{\"tool\":\"list\"}\n";
        auto result = run_process(tessivo_binary(), options);
        EXPECT_EQ(result.out, tessivo::golden::list_reply() + "\n");
        EXPECT_EQ(result.err, kDaemonBanner);
        EXPECT_EQ(result.exit_code, 0);
    }
}

TEST(CommandLine, AlteredFormsPrintNothingOnStandardOutput) {
    for (std::string arg : {"-H", "-V", "--HELP", "--VERSION", "--help=1", "--version=2", "-hv", "--help ", "--daemon=1"}) {
        auto result = run_process(tessivo_binary(), with_args({arg}));
        EXPECT_EQ(result.out, "") << arg;
        // No signal and no timeout means that the program ended by itself; the exit code is left
        // open.
        EXPECT_EQ(result.term_signal, 0) << arg;
        EXPECT_FALSE(result.timed_out) << arg;
    }
}

TEST(CommandLine, ProgramNamedDaemonRunsTheDaemon) {
    // The process id keeps test runs at the same time from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("tessivo-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The target must be absolute, since a relative one would be resolved from the link's
    // directory.
    std::filesystem::create_symlink(std::filesystem::absolute(tessivo_binary()), dir / "--daemon");
    ProcessOptions options;
    options.argv0 = "--daemon";
    options.search_path = true;
    options.env = {"PATH=" + dir.string()};
    options.input = "{\"tool\":\"list\"}\n";
    auto result = run_process("--daemon", options);
    // Removes the link, not the binary it points to, and runs before the checks.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(result.out, tessivo::golden::list_reply() + "\n");
    EXPECT_EQ(result.err, kDaemonBanner);
    EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
