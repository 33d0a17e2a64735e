#include "cli/window_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tessivo::cli::window_error_line;

TEST(WindowErrorLine, IsOneLineWhateverTheReasonHolds) {
    const struct {
        std::string reason;
        std::string written;
    } cases[] = {
        {"no display", "no display"},
        {"cannot connect to X display \":0\nsecond line\"", "cannot connect to X display \":0\\nsecond line\""},
        {"tab\there, cr\rthere", "tab\\there, cr\\rthere"},
        {std::string("nul \0 esc \x1b[31m del \x7f", 21), "nul \\x00 esc \\x1b[31m del \\x7f"},
        {"a\\n stays apart from a line feed", "a\\\\n stays apart from a line feed"},
        // C1 controls (here U+0085 NEXT LINE and U+009B, a terminal's CSI) are escaped; other text stays.
        {"next\u0085line \u009b2J \u00a0\u00e9\u2014", "next\\u0085line \\u009b2J \u00a0\u00e9\u2014"},
        {"cut short \xC2", "cut short \xC2"},
    };
    for (const auto& c : cases) {
        std::string line = "tessivo: cannot open the window: ";
        line.append(c.written) += '\n';
        EXPECT_EQ(window_error_line(c.reason), line);
    }
}

}  // namespace
