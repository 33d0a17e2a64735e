#include "calc/unicode_space.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessivo {
namespace {

TEST(TrimUnicodeSpace, RemovesWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string text, trimmed;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {" \t\n\v\f\r", ""},
        {"\u0085\u00A0\u1680\u2000\u2005\u200A\u2028\u2029\u202F\u205F\u3000", ""},
        {"\u3000 a b\u00A0c \u2029", "a b\u00A0c"},
        {"\u200Bx\u200B", "\u200Bx\u200B"},  // zero width space is not White_Space
        {"\u180Ex", "\u180Ex"},              // nor U+180E
        {"\x1C\x1Dx\x1E\x1F", "\x1C\x1Dx\x1E\x1F"},
        {"\u2000\u200B", "\u200B"},
        {"\u00E0", "\u00E0"},                // shares no bytes with a space
        {"\u2030x\u2030", "\u2030x\u2030"},  // per mille, one byte from U+2029
        {"\u3001", "\u3001"},
        {"x\xC2", "x\xC2"},                  // a cut-off sequence stays
    };
    for (const auto& c : cases) EXPECT_EQ(c.trimmed, trim_unicode_space(c.text)) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tessivo
