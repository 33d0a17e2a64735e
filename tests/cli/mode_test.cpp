#include "cli/mode.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using tessivo::cli::Mode;
using tessivo::cli::select_mode;

struct Case {
    std::vector<std::string_view> args;
    Mode mode;
};

TEST(SelectMode, PrecedenceIsDaemonHelpVersionGui) {
    const std::vector<Case> cases = {
        {{"tessivo"}, Mode::Gui},
        {{"tessivo", "--daemon"}, Mode::Daemon},
        {{"tessivo", "--help"}, Mode::Help},
        {{"tessivo", "-h"}, Mode::Help},
        {{"tessivo", "--version"}, Mode::Version},
        {{"tessivo", "-v"}, Mode::Version},
        {{"tessivo", "--version", "--help"}, Mode::Help},
        {{"tessivo", "-v", "-h"}, Mode::Help},
        {{"tessivo", "--help", "--daemon"}, Mode::Daemon},
        {{"tessivo", "--version", "--daemon", "-h"}, Mode::Daemon},
        {{"tessivo", "word", "--version", "other"}, Mode::Version},
        {{"tessivo", "--", "--daemon"}, Mode::Daemon},
        {{"tessivo", "--unknown", "-x"}, Mode::Gui},
        // The program name takes part in the scan.
        {{"--daemon"}, Mode::Daemon},
        {{"--help", "--version"}, Mode::Help},
        {{}, Mode::Gui},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(select_mode(c.args), c.mode) << "args[1]=" << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST(SelectMode, AlteredFormsAreIgnored) {
    for (std::string_view arg : {"-H", "-V", "--HELP", "--Version", "--DAEMON", "--help=yes", "--daemon=1",
                                 "-hv", "-vh", "--version ", " --help", "--daemo", "daemon", "-help", "--", "-"}) {
        const std::vector<std::string_view> args = {"tessivo", arg};
        EXPECT_EQ(select_mode(args), Mode::Gui) << arg;
    }
}

}  // namespace
