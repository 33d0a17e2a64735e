#include "daemon/utf8.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using tessivo::daemon::is_ascii;
using tessivo::daemon::is_valid_utf8;

TEST(Utf8, AcceptsWellFormedText) {
    for (std::string text : std::initializer_list<std::string>{"", "plain ascii text that is longer than eight bytes", "\xCE\xA9", "\xE2\x80\x94",
                             "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF", std::string("a\0b", 3),
                             "12345678\xE2\x80\x94" "12345678"}) {
        EXPECT_TRUE(is_valid_utf8(text)) << text;
    }
}

TEST(Utf8, RefusesMalformedText) {
    for (std::string text : std::initializer_list<std::string>{"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
                             "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF",
                             "\xE2\x80", "\xE2\x28\xA1", "abcdefgh\xC3", "\xF0\x9F\x98"}) {
        EXPECT_FALSE(is_valid_utf8(text)) << text;
    }
}

// Every length through two 64-byte turns and the tails after them, with one
// byte above 0x7F at each place in turn: the blocks, the 16-byte steps and the
// overlapping last load must each see it.
TEST(Utf8, AsciiCheckSeesEveryByte) {
    for (std::size_t size = 0; size <= 150; ++size) {
        std::string text(size, 'a');
        EXPECT_TRUE(is_ascii(text)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            for (char high : {'\x80', '\xFF'}) {
                text[at] = high;
                EXPECT_FALSE(is_ascii(text)) << size << " " << at;
            }
            text[at] = '\x7F';
            EXPECT_TRUE(is_ascii(text)) << size << " " << at;
            text[at] = 'a';
        }
    }
}

}  // namespace
